// `railhead --check-levels` over the game's own levels and over a level
// author's folder with mistakes in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "e2e/RunGame.h"

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& path) {
  std::ifstream f(path);
  return {std::istreambuf_iterator<char>(f), {}};
}

void replaceIn(const fs::path& path, const std::string& from, const std::string& to) {
  std::string text = read(path);
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << path << " has no " << from;
  std::ofstream(path) << text.replace(at, from.size(), to);
}

// The figures of a level's row: the eight numbers at its end (track length,
// stops, countdown, switches, signals, volumes, triangles, build time).
std::vector<double> figuresOf(const std::string& output, const std::string& scene) {
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(scene + " ", 0) != 0) continue;
    std::vector<std::string> words;
    std::istringstream w(line);
    for (std::string word; w >> word;) words.push_back(word);
    if (words.size() < 10) return {};
    std::vector<double> figures;
    for (size_t i = words.size() - 8; i < words.size(); ++i) {
      size_t used = 0;
      figures.push_back(std::stod(words[i], &used));
      if (used != words[i].size()) return {};
    }
    return figures;
  }
  return {};
}

TEST(LevelCheck, EveryLevelOfTheGameBuildsWithItsFigures) {
  const auto run = e2e::runGame("--check-levels");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const fs::path levels = fs::path(RAILHEAD_SOURCE_DIR) / "assets" / "levels";
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(levels)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    const std::string scene = entry.path().stem().string();
    const std::vector<double> figures = figuresOf(run.output, scene);
    ASSERT_EQ(figures.size(), 8u) << scene << "\n" << run.output;
    EXPECT_GT(figures[0], 500) << scene << ": track length";
    EXPECT_GE(figures[1], 1) << scene << ": stops";
    EXPECT_GT(figures[6], 1000) << scene << ": triangles";
    EXPECT_GT(figures[7], 0) << scene << ": build time";
  }
  EXPECT_NE(run.output.find(std::to_string(files) + " levels built, no errors"), std::string::npos) << run.output;
}

TEST(LevelCheck, EachMistakeIsNamedAndFailsTheCheck) {
  const fs::path assets = e2e::tempDir() / "check-assets";
  fs::copy(fs::path(RAILHEAD_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
  const fs::path levels = assets / "levels";
  // A small set: the first two levels.
  for (const auto& entry : fs::directory_iterator(levels))
    if (entry.path().stem() != "Level1" && entry.path().stem() != "Level2") fs::remove(entry.path());
  // A level copied without renumbering it, one stop short, left a gap before it.
  fs::copy_file(levels / "Level2.json", levels / "Level4.json");
  replaceIn(levels / "Level4.json", "\"_LevelStop\": 2", "\"_LevelStop\": 1");
  // A typing slip the reader catches, with its line.
  replaceIn(levels / "Level1.json", "\"limit\": 50}", "\"limit\": 5000}");

  const auto run = e2e::runGame("--check-levels", "", "RAILHEAD_ASSETS=" + assets.string());
  EXPECT_EQ(run.exitCode, 1) << run.output;
  for (const std::string says : {
           "Level1.json:58: speedLimits[0].limit: must be",
           "Level4.json: _levelInfo[0]._LevelNo: is 2, but the file is level 4",
           "Level4.json: _levelInfo[0]._LevelStop: is 1, but the level has 2 stops after its first station",
           "Level3.json: missing",
           "4 errors",
       })
    EXPECT_NE(run.output.find(says), std::string::npos) << says << "\n" << run.output;
  // The levels that are right are still built and reported.
  EXPECT_NE(run.output.find("\nLevel2 "), std::string::npos) << run.output;
  fs::remove_all(assets);
}

}  // namespace
