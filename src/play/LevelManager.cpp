#include "play/LevelManager.h"

#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

LevelManager* LevelManager::Instance() { return rh::InstanceOf<LevelManager>::get(); }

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
