#pragma once
// What moves at a level's crossings: the barrier arms of each road crossing
// ("BarrierArm<n>_1", "_2" under "Barriers", raised), its cars waiting out on the road either
// side (under "RoadTraffic<n>"), and the people by each path where a crowd
// crosses the line (under "CrowdCrossing<n>", one batch drawing them). Cars
// and people stand still until their traffic volume starts them (see
// TrackVolumes): the cars drive up to the barriers and queue there, the
// people walk over the line to the far side and stop.
#include <vector>

#include "content/level/LevelDefinition.h"
#include "content/level/LevelMaterials.h"
#include "platform/engine/Handle.h"
#include "platform/render/Material.h"

namespace rh {
class GameObject;
class WaypointMover;
class World;
}  // namespace rh
class TrackSideBuilder;

class CrossingTraffic {
 public:
  // The arms stand raised at this angle about their pivots, and lie across the road at 0.
  static constexpr float kArmOpen = 310;
  static constexpr float kArmLength = 3.2f;
  // The first car waits this far from the middle of the line, the next ones a car's length and a gap behind.
  static constexpr float kStopLine = 7.5f;
  static constexpr float kQueueGap = 1.6f;
  static constexpr float kLane = 1.5f;

  struct Road {
    rh::GameObject* root = nullptr;
    std::vector<rh::ObjectRef> arms;
    std::vector<rh::Ref<rh::WaypointMover>> cars;
  };
  struct Crowd {
    rh::GameObject* root = nullptr;
    std::vector<rh::ObjectRef> people;
  };
  struct Built {
    std::vector<Road> roads;    // one per crossing, in the level's order
    std::vector<Crowd> crowds;  // one per crowd crossing
    size_t cars = 0, people = 0;
  };

  static Built build(rh::World& world, const LevelDefinition& level, const TrackSideBuilder& side,
                     const LevelMaterials& materials);
};
