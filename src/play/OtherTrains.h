#pragma once
// The level's other trains: a diesel locomotive for each, standing at the
// start of its way ("OtherTrain<n>", tagged "Obstacle", a kinematic body
// with a solid box) with its waypoints every few metres along the line or
// the side track that covers it ("OtherTrain<n>Way"). Each waits for its
// start volume (see TrackVolumes).
#include <vector>

#include "content/level/LevelDefinition.h"
#include "content/level/LevelMaterials.h"

namespace rh {
class World;
struct MeshData;
}
class AIWayPointMovement;

class OtherTrains {
 public:
  static constexpr float kWaypointSpacing = 5;
  static constexpr const char* kTag = "Obstacle";

  // The locomotive they run with, in its own livery.
  static rh::MeshData locomotiveMesh();
  static std::vector<AIWayPointMovement*> build(rh::World& world, const LevelDefinition& level,
                                                const LevelMaterials& materials);
};
