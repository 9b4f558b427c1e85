#pragma once
// Builds a level scene from its checked definition: sky, sun and fog; the
// ground and the scenery as static batches, around the start at once and then
// around the camera as it travels (SceneryStreamer); the track and what stands beside
// it; the fly-through viewpoints "Pos1".."Pos3"; "LevelData"; the train start
// point with TrainManager and the five train templates; the camera; the HUD
// and pop-ups from assets/ui/hud.json; and the level's director and helpers.
#include <functional>
#include <string>
#include <vector>

#include "content/level/LevelDefinition.h"
#include "train/TrainCatalog.h"

namespace rh {
class SceneBuild;
}

class LevelBuilder {
 public:
  struct Stats {
    size_t staticPieces = 0;
    size_t triangles = 0;
    size_t areas = 0;  // of the land and scenery, built around the start; the rest follows the camera
  };

  // Adds the build's steps to the scene build: all at once for a plain load,
  // a step a frame for an asynchronous one. `built` hears the figures once
  // the last step is done. The trains must be a checked catalogue
  // (TrainCatalog); the interface layout is read from assets/ui/hud.json.
  static void build(rh::SceneBuild& b, const LevelDefinitionPtr& level, const std::vector<TrainInfo>& trains,
                    std::function<void(const Stats&)> built = {});
  // The endless track (checked patterns, at least three): the same level
  // around the patterns, the train starting on the third, with the
  // PatternManager that places them ahead of it.
  static void buildEndless(rh::SceneBuild& b, const std::vector<LevelDefinitionPtr>& patterns,
                           const std::vector<TrainInfo>& trains, std::function<void(const Stats&)> built = {});
};
