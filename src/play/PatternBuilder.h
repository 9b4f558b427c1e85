#pragma once
// Builds one pattern of the endless track under its own root object
// "Pattern<N>", in the pattern's own space (it starts at the root): its land
// and scenery streamed around the camera, its rails (running on into the
// next pattern, no buffers), what stands beside them, its trigger volumes,
// other trains, station and people, a volume at its start that applies its
// sky and light, and its generate volume, off until the pattern is placed.
// The root's PatternScript lists what a reuse puts back.
#include <memory>

#include "content/level/LevelDefinition.h"
#include "content/level/LevelMaterials.h"

namespace rh {
class World;
}
class LevelScenery;
class PatternScript;
class SceneryStreamer;

class PatternBuilder {
 public:
  // Metres into a pattern: where its sky and light take over, and where the
  // next pattern is asked for. Nothing a pattern's records name comes before
  // the generate volume, so the train meets it as the pattern in use.
  static constexpr float kLookAt = 6.f;
  static constexpr float kGenerateAt = 90.f;

  struct Built {
    PatternScript* script = nullptr;
    SceneryStreamer* streamer = nullptr;
  };
  static Built build(rh::World& world, int number, const LevelDefinitionPtr& pattern,
                     const std::shared_ptr<const LevelScenery>& scenery, const LevelMaterials& materials,
                     float streamRadius);
};
