/*
 * Test-loads the level files and reports what is wrong with them, with a table of figures for the
 * levels that load. run() first checks the train catalogue and the HUD layout, then takes the
 * files in number order: name, definition, and a real build in one shared scene followed by a few
 * frames. Faults are collected rather than ending the run, so one bad level does not hide the
 * next. format() turns the report into text, and runLevelCheck() prints it and returns 0 or 1.
 */
#include "play/LevelCheck.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>

#include "content/level/LevelLoader.h"
#include "content/ui/UiLayout.h"
#include "core/GlobalVariables.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "play/LevelBuilder.h"
#include "train/TrainCatalog.h"

namespace {

// The number in a level's scene name ("Level12" is 12), or 0 when the name is
// not "Level" and a number.
int numberOf(const std::string& scene) {
  if (scene.size() <= 5 || scene.compare(0, 5, "Level") != 0) return 0;
  int n = 0;
  for (size_t i = 5; i < scene.size(); ++i) {
    // The bound is tested before each digit is added, so n reaches 1000009 at most and cannot
    // overflow an int. "Level12" goes to 1, then 12; "Level12a" gives 0.
    if (scene[i] < '0' || scene[i] > '9' || n > 100000) return 0;
    n = n * 10 + (scene[i] - '0');
  }
  return n;
}

// Frames a checked level runs after its build: the director, the train and
// the camera start, and the fly-through begins.
constexpr int kFramesAfterBuild = 5;

}  // namespace

LevelCheck::Report LevelCheck::run(rh::World& world, const std::string& folder) {
  Report report;
  std::string error;
  const std::vector<TrainInfo> trains = TrainCatalog::load(TrainCatalog::path(), error);
  if (trains.empty()) report.errors.push_back(error);
  if (!UiLayout::check(UiLayout::path("hud"), error)) report.errors.push_back(error);

  std::vector<std::string> names = LevelLoader::levelNames(folder);
  // Sorted by number, so Level2 comes before Level10; names without a valid number count as 0 and
  // come first, in the order they were listed.
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return numberOf(a) < numberOf(b); });
  if (names.empty()) report.errors.push_back(folder + ": no level files");

  // One scene the check loads each level into, so that it sees what the build
  // made of it.
  LevelDefinitionPtr building;
  LevelBuilder::Stats stats;
  // The build step holds references to building and stats, so one registration serves each level:
  // the loop fills building before loading the scene.
  world.registerScene("LevelCheck", [&](rh::SceneBuild& b) {
    LevelBuilder::build(b, building, trains, [&stats](const LevelBuilder::Stats& s) { stats = s; });
  });

  std::set<int> numbers;
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name + ".json";
    auto fault = [&](const std::string& what) { report.errors.push_back(path + ": " + what); };
    const int number = numberOf(name);
    if (number < 1 || number > GlobalVariables::iTotalLevels) {
      fault("a level file is named Level1 to Level" + std::to_string(GlobalVariables::iTotalLevels) + ".json");
      continue;
    }
    // Recorded before loading, so a file that fails to load is not also reported as missing by the
    // gap check at the end.
    numbers.insert(number);
    const LevelDefinitionPtr level = LevelLoader::load(path, error);
    if (!level) {
      report.errors.push_back(error);
      continue;
    }
    const LevelInfo& info = level->levelInfo.front();
    if (info._LevelNo != number)
      fault("_levelInfo[0]._LevelNo: is " + std::to_string(info._LevelNo) + ", but the file is level " +
            std::to_string(number));
    if (level->stations.size() < 2) fault("stations: a level needs its first station and at least one more");
    // The first station is not a stop: four stations give 3. The cast comes before the
    // subtraction, so an empty list gives -1 instead of wrapping around.
    const int stops = static_cast<int>(level->stations.size()) - 1;
    if (info._LevelStop != stops)
      fault("_levelInfo[0]._LevelStop: is " + std::to_string(info._LevelStop) + ", but the level has " +
            std::to_string(stops) + " stops after its first station");
    if (level->title.empty()) fault("title: a level needs a title for its tile and results");
    // Without trains nothing is built; the checks above have still run, but the level gets no row.
    if (trains.empty()) continue;

    // The build and its first frames, with every error line they write.
    rh::LogCapture log;
    building = level;
    // Cleared so that a build that never finishes leaves zeros rather than the last level's
    // figures.
    stats = {};
    const auto t0 = std::chrono::steady_clock::now();
    const bool loaded = world.loadScene("LevelCheck");
    // Taken before the frames run, so the figure covers the scene load alone.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    for (int i = 0; loaded && i < kFramesAfterBuild; ++i) world.tick(1.f / 60.f);
    building.reset();
    if (!loaded) fault("the level's scene was not built");
    for (const rh::LogLine& line : log.lines())
      if (line.level == rh::LogLevel::Error) fault("building: " + line.text);

    Row row;
    row.scene = name;
    row.title = level->title;
    row.trackLength = level->track.length();
    row.stops = info._LevelStop;
    row.countdown = info._LevelSec;
    row.switches = level->track.switches().size();
    row.signals = level->signals.size();
    for (const rh::Collider* c : world.findObjectsOfType<rh::Collider>(true))
      if (c->isTrigger()) ++row.volumes;
    row.triangles = stats.triangles;
    row.buildMs = ms;
    report.rows.push_back(row);
  }
  // The strip of the level selection runs 1, 2, 3 ...: a gap is a locked
  // tile that can never be played.
  if (!numbers.empty())
    for (int n = 1; n < *numbers.rbegin(); ++n)
      if (!numbers.count(n)) report.errors.push_back(folder + "/Level" + std::to_string(n) + ".json: missing");
  return report;
}

std::string LevelCheck::format(const Report& report) {
  std::string out;
  char line[512];
  std::snprintf(line, sizeof line, "%-8s %-26s %8s %5s %6s %8s %7s %7s %10s %9s\n", "level", "title", "track m", "stops",
                "time s", "switches", "signals", "volumes", "triangles", "build ms");
  out += line;
  for (const Row& r : report.rows) {
    // The title field pads short titles and cuts long ones to 26 bytes, so a long title does not
    // push the columns after it.
    std::snprintf(line, sizeof line, "%-8s %-26.26s %8.0f %5d %6d %8zu %7zu %7zu %10zu %9.1f\n", r.scene.c_str(),
                  r.title.c_str(), r.trackLength, r.stops, r.countdown, r.switches, r.signals, r.volumes, r.triangles,
                  r.buildMs);
    out += line;
  }
  for (const std::string& e : report.errors) out += "error: " + e + "\n";
  out += std::to_string(report.rows.size()) + " levels built, " +
         (report.errors.empty() ? std::string("no errors") : std::to_string(report.errors.size()) + " errors") + "\n";
  return out;
}

int runLevelCheck(rh::World& world) {
  // The builds' own lines would bury the table; errors still reach the report.
  rh::Log::setEchoToStderr(false);
  const LevelCheck::Report report = LevelCheck::run(world, LevelLoader::levelFolder());
  rh::Log::setEchoToStderr(true);
  std::fputs(LevelCheck::format(report).c_str(), stdout);
  // Zero when nothing was reported, one otherwise, whatever the number of errors.
  return report.errors.empty() ? 0 : 1;
}
