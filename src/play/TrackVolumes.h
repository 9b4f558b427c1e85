#pragma once
// Places a level's trigger volumes along the track, each a box trigger with
// its TriggerPropertiesForTrain (a tutorial volume: its
// InstructionTriggerScript) and the companion its kind reads, under
// "Volumes": speed limits, horn zones, crossing gates, switch offers with
// their route indicators, station side and stop volumes, signals with their
// alert, passed and clearing volumes, static and tunnel cameras, weather,
// traffic starts and lessons. A crossing's gate holds that crossing's
// barrier arms; a "cars" start sets off the cars of the first crossing with
// cars beyond it, a "people" start the crowd of the first crowd crossing
// beyond it, each taking one that no nearer start of its kind has taken. Also gives each switch its TrackChangeHandler
// and the level its LevelManager with the switch list and the stations.
#include <vector>

#include "content/level/LevelDefinition.h"
#include "content/level/LevelMaterials.h"
#include "content/level/TrackBuilder.h"
#include "content/level/TrackSideBuilder.h"
#include "play/CrossingTraffic.h"

namespace rh {
class World;
}
class AIWayPointMovement;
class LevelManager;

class TrackVolumes {
 public:
  static constexpr float kWidth = 6;    // across the track
  static constexpr float kHeight = 6;
  static constexpr float kLift = 2.5f;  // the volume's middle above the rails
  static constexpr float kMarkLength = 4;  // a volume that marks a point
  static constexpr float kGateWarning = 120;  // a crossing's gate closes this far ahead of it
  static constexpr float kIndicatorAhead = 40;  // a route indicator stands this far past its offer

  static void build(rh::World& world, const LevelDefinition& level, const LevelMaterials& materials,
                    const TrackBuilder::Built& rails, const TrackSideBuilder::Markers& markers,
                    const std::vector<AIWayPointMovement*>& otherTrains, const CrossingTraffic::Built& traffic = {});
  // The same, the switch list and the stations going to `manager` (a pattern's own).
  static void build(rh::World& world, const LevelDefinition& level, const LevelMaterials& materials,
                    const TrackBuilder::Built& rails, const TrackSideBuilder::Markers& markers,
                    const std::vector<AIWayPointMovement*>& otherTrains, LevelManager& manager,
                    const CrossingTraffic::Built& traffic = {});
};
