/*
 * Works on the level's records in two ways: it gives the leaving passengers the side of the coming
 * platform, and it points the stored references at the copies when the object is cloned. A
 * reference field added to these records needs its own line in onCloned, or the clone keeps
 * pointing at the original's object.
 */
#include "play/LevelManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "play/TrainSidePoint.h"

LevelManager* LevelManager::Instance() { return rh::InstanceOf<LevelManager>::get(); }

void LevelManager::SideGettingOff(bool left) {
  for (LeaveCharacters& c : _Characters) {
    c.isLeftSide = left;
    rh::GameObject* end = c._EndPoint.get();
    // An entry with no end point, or one without a TrainSidePoint, still has its side set above.
    if (TrainSidePoint* point = end ? end->getComponent<TrainSidePoint>() : nullptr) {
      point->left = left;
      point->Follow();
    }
  }
}

void LevelManager::onCloned(const rh::CloneMap& map) {
  for (StationCharacterInfo& s : _stationCharacterInfo) {
    for (CharacterInfo& c : s._characterInStation) c._Character = map.map(c._Character);
    s._StationTrigger = map.map(s._StationTrigger);
    s._StationStopPoint = map.map(s._StationStopPoint);
    s._StationRoadBlocker = map.map(s._StationRoadBlocker);
  }
  for (StationCharacter& c : _characterInStation) c._Character = map.map(c._Character);
  for (LeaveCharacters& c : _Characters) {
    c._Character = map.map(c._Character);
    c._EndPoint = map.map(c._EndPoint);
  }
  for (TrackInfo& t : _scrTrackChange) {
    t.trackChanger = map.map(t.trackChanger);
    t.startCollider = map.map(t.startCollider);
  }
}
