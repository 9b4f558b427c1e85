#pragma once
// What a level holds along its line: its switches in the order the train
// meets them (thrown in that order by the direction slider); its intermediate
// stations in the order the train meets them, the passengers waiting at the
// first station, and the passengers who get off at each stop. The last
// station needs no entry: its stop ends the level.
#include <vector>

#include "platform/engine/Component.h"
#include "play/StationRecords.h"
#include "train/TrackInfo.h"

class LevelManager : public rh::Component {
  RH_COMPONENT(LevelManager)
 public:
  static LevelManager* Instance();

  std::vector<StationCharacterInfo> _stationCharacterInfo;
  std::vector<StationCharacter> _characterInStation;
  // One list for every stop; their side is the platform's of the station
  // ahead, set by SideGettingOff.
  std::vector<LeaveCharacters> _Characters;
  std::vector<TrackInfo> _scrTrackChange;

  // The platform of the station ahead is on the train's left (or right): the
  // ones who get off there step out of that side's doors and walk out onto it.
  // Called by the station's side volume (the engine's dispatcher, in the
  // physics step), before the train stops there.
  void SideGettingOff(bool left);

  void onCloned(const rh::CloneMap& map) override;
};
