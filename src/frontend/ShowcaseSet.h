#pragma once
// The outdoor set the menus show their trains on: a meadow with woods, a
// platform, parallel lines along +Z (one per train, `lines` of them, 8 m
// apart from x = 0 to the left), a sky and a sun.
#include <vector>

namespace rh {
class GameObject;
class World;
}  // namespace rh
struct TrainInfo;

class ShowcaseSet {
 public:
  static constexpr float kLineSpacing = 8.f;
  static constexpr float kRailTop = 0.64f;

  // Builds the set under a root object "ShowcaseSet"; returns the root.
  static rh::GameObject& build(rh::World& world, int lines);
  // The looks of each train of the catalogue on its own line, engine towards
  // +Z, each under an object named after its train; empty with a broken
  // catalogue (the message is logged).
  static std::vector<rh::GameObject*> trains(rh::World& world, rh::GameObject& set, std::vector<TrainInfo>& catalogue);
  // Where the engine's front is, metres from a train's origin.
  static float noseOf(const TrainInfo& train);
};
