#pragma once
// The plain records a level's stations and passengers are described with.
// The level builder fills them; LevelManager holds them.
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace rh {
class CloneMap;
class Collider;
}  // namespace rh

// A passenger waiting at an intermediate station.
struct CharacterInfo {
  rh::ObjectRef _Character;
  // Where the passenger first stood (an endless pattern puts it back there).
  rh::Vec3 _InitialPosition{0, 0, 0};
};

// An intermediate station: its passengers, its stop volume, the marker where
// the engine should stop and the barrier that closes the road beyond it.
struct StationCharacterInfo {
  std::vector<CharacterInfo> _characterInStation;
  rh::Ref<rh::Collider> _StationTrigger;
  rh::ObjectRef _StationStopPoint;
  rh::ObjectRef _StationRoadBlocker;
};

// A passenger waiting at the first station, on the train's left or right.
struct StationCharacter {
  rh::ObjectRef _Character;
  bool isStationObjectOnLeftSide = false;
};

// A passenger who gets off at every stop: a template copied at the door
// point with its index, walking to its end point.
struct LeaveCharacters {
  rh::ObjectRef _Character;
  bool isLeftSide = false;
  rh::ObjectRef _EndPoint;
};

// The station of an endless track pattern.
struct StationInfo {
  rh::Ref<rh::Collider> _StationTrigger;
  rh::ObjectRef _StationStopPoint;
  rh::ObjectRef _StationRoadBlocker;
};
