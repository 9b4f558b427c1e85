/*
 * Registers level files and the endless track as scenes, each with a check and a build function
 * that share one record. The check reads the data files into the record, and the build takes them
 * out and leaves it empty, so one load doesn't read the files twice. A build that finds no level
 * in the record reads the files itself, and on a failure it logs the message and builds nothing.
 */
#include "play/LevelScenes.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "content/level/LevelLoader.h"
#include "content/ui/UiLayout.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "play/LevelBuilder.h"
#include "train/TrainCatalog.h"

namespace {

// What the check read, handed to the builder that follows it.
struct Checked {
  // Null tells the build function that no check has filled the record.
  LevelDefinitionPtr level;
  std::vector<TrainInfo> trains;
};

// Every data file the level is built from: a level with a broken interface
// would be played without its controls.
std::optional<std::string> read(const std::string& path, Checked& out) {
  std::string error;
  out.level = LevelLoader::load(path, error);
  if (!out.level) return error;
  out.trains = TrainCatalog::load(TrainCatalog::path(), error);
  // An empty train list counts as a failure, with the message the catalog left in error.
  if (out.trains.empty()) return error;
  if (!UiLayout::check(UiLayout::path("hud"), error)) {
    // The level is already stored at this point. Without the clearing, a later direct build would
    // find it and skip the reading.
    out = {};
    return error;
  }
  return std::nullopt;
}

}  // namespace

void registerLevelScene(rh::World& world, const std::string& name, const std::string& path) {
  // Both functions below hold this pointer, so they see the same record, and it lives as long as
  // either of them.
  auto checked = std::make_shared<Checked>();
  world.registerScene(
      name,
      [path, checked](rh::SceneBuild& b) {
        // A load asked for directly (not through the check) reads the file here.
        if (!checked->level)
          if (auto error = read(path, *checked)) {
            rh::Log::error("Scene '" + b.sceneName + "' couldn't be built: " + *error);
            return;
          }
        // Taken out before building, so the record doesn't hold on to the level's data, and the
        // next direct load reads the file again.
        Checked taken = std::move(*checked);
        *checked = {};
        // The callback keeps its own copy of the name and so doesn't depend on the build object
        // when it runs.
        LevelBuilder::build(b, taken.level, taken.trains, [name = b.sceneName](const LevelBuilder::Stats& stats) {
          rh::Log::info("Level '" + name + "' built: " + std::to_string(stats.triangles) + " triangles of scenery in " +
                        std::to_string(stats.staticPieces) + " pieces of static geometry in " +
                        std::to_string(stats.areas) + " areas around the start");
        });
      },
      [path, checked](const std::string&) { return read(path, *checked); });
}

std::vector<std::string> registerLevelScenes(rh::World& world, const std::string& folder) {
  const std::string dir = folder.empty() ? LevelLoader::levelFolder() : folder;
  const std::vector<std::string> names = LevelLoader::levelNames(dir);
  // The names carry no extension: "Level1" in "assets/levels" becomes "assets/levels/Level1.json".
  for (const std::string& name : names) registerLevelScene(world, name, dir + "/" + name + ".json");
  return names;
}

namespace {

struct CheckedPatterns {
  std::vector<LevelDefinitionPtr> patterns;
  std::vector<TrainInfo> trains;
};

std::optional<std::string> readPatterns(CheckedPatterns& out) {
  // The patterns are appended below, so a second check without this would list each of them twice.
  out = {};
  const std::vector<std::string> paths = LevelLoader::patternPaths();
  if (paths.size() < 3)
    return "the endless track needs at least three patterns (assets/patterns/Pattern1.json ...), found " +
           std::to_string(paths.size());
  std::string error;
  for (const std::string& path : paths) {
    LevelDefinitionPtr p = LevelLoader::load(path, error);
    if (!p) return error;
    // A file can load without error and still be an ordinary level, which is refused here.
    if (!p->pattern) return path + ": a pattern file says \"pattern\": true";
    out.patterns.push_back(std::move(p));
  }
  out.trains = TrainCatalog::load(TrainCatalog::path(), error);
  if (out.trains.empty()) return error;
  if (!UiLayout::check(UiLayout::path("hud"), error)) return error;
  return std::nullopt;
}

}  // namespace

void registerEndlessScene(rh::World& world) {
  auto checked = std::make_shared<CheckedPatterns>();
  world.registerScene(
      kEndlessScene,
      [checked](rh::SceneBuild& b) {
        if (checked->patterns.empty())
          if (auto error = readPatterns(*checked)) {
            rh::Log::error("Scene '" + b.sceneName + "' couldn't be built: " + *error);
            return;
          }
        CheckedPatterns taken = std::move(*checked);
        *checked = {};
        // Counted first so that the callback carries a number and not the definitions.
        const size_t count = taken.patterns.size();
        LevelBuilder::buildEndless(b, taken.patterns, taken.trains, [count](const LevelBuilder::Stats& stats) {
          rh::Log::info("Endless track built: " + std::to_string(count) + " patterns, " +
                        std::to_string(stats.triangles) + " triangles of scenery around the start");
        });
      },
      [checked](const std::string&) { return readPatterns(*checked); });
}
