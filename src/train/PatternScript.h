#pragma once
// One stretch of endless track (on the pattern's root object): where it ends,
// where the next one is asked for, and everything on it that a pass changes
// and a reuse puts back.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "play/StationRecords.h"
#include "train/AIWayPointMovement.h"
#include "train/CrossingRecords.h"
#include "train/TrackInfo.h"
#include "train/TrainSignalHandler.h"

class PatternScript : public rh::Component {
  RH_COMPONENT(PatternScript)
 public:
  // The next pattern's origin goes where this one's head is.
  rh::ObjectRef head;
  rh::ObjectRef tail;
  // Carries the generate volume: a box trigger with a PatternController.
  rh::ObjectRef nextPatternGenerate;
  std::vector<TrackInfo> _scrTrackChange;
  std::vector<rh::Ref<AIWayPointMovement>> _AIWayPointMovement;
  std::vector<rh::Ref<TrainSignalHandler>> _AISignalHandler;
  std::vector<CrowdCrossingInfo> _CrowdCrossingInfo;
  std::vector<RoadCrossingInfo> _RoadCrossingInfo;
  StationInfo _stationInfo;
  std::vector<CharacterInfo> _characterInfo;

  // Each person's place as the pattern was built, in the pattern's own space.
  void onStart() override;
};
