// The autopilot drives every level of the game headless, through the
// controls a player uses, and each must be finished: the levels can be
// played to their end, and their countdowns leave a player slack.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/RunGame.h"
#include "platform/prefs/SqlitePreferences.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  std::string level;
  bool complete = false;
  int stars = 0, xp = 0, coins = 0;
  float left = 0, countdown = 0;
  std::string output;
};

// "Autopilot: Level7 complete: 3 stars, 1420 XP, 4250 coins, 212.5 s left of 870 s (24%)"
bool parse(const std::string& output, Result& r) {
  const size_t at = output.find("Autopilot: " + r.level + " ");
  if (at == std::string::npos) return false;
  char state[16] = {};
  const std::string line = output.substr(at + 12 + r.level.size());
  if (std::sscanf(line.c_str(), "%15[a-z]: %d stars, %d XP, %d coins, %f s left of %f s", state, &r.stars, &r.xp, &r.coins,
                  &r.left, &r.countdown) != 6)
    return false;
  r.complete = std::string(state) == "complete";
  return true;
}

std::vector<std::string> levels() {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(fs::path(RAILHEAD_SOURCE_DIR) / "assets" / "levels"))
    if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    return std::stoi(a.substr(5)) < std::stoi(b.substr(5));
  });
  return out;
}

TEST(Autopilot, FinishesEveryLevelWithTimeToSpareAndMostlyThreeStars) {
  const std::vector<std::string> names = levels();
  ASSERT_EQ(names.size(), 30u);
  std::vector<Result> results(names.size());
  std::atomic<size_t> next{0};
  // Several levels at once: each run is one process on one core.
  const unsigned jobs = std::clamp(std::thread::hardware_concurrency() / 2, 2u, 8u);
  std::vector<std::thread> workers;
  for (unsigned j = 0; j < jobs; ++j)
    workers.emplace_back([&] {
      for (size_t i; (i = next++) < names.size();) {
        Result& r = results[i];
        r.level = names[i];
        const fs::path prefs = e2e::tempDir() / ("autopilot-" + r.level + ".db");
        // A player who has been through Level 1's lessons.
        rh::SqlitePreferences::open(prefs.string())->setInt("TutorialComplete", 1);
        // A generous end: the countdown ends every level long before it.
        const auto run =
            e2e::runGame("--headless --scene " + r.level + " --autopilot --dt 0.1 --seconds 3000 --prefs " + prefs.string());
        r.output = run.output;
        parse(run.output, r);
      }
    });
  for (std::thread& w : workers) w.join();

  int threeStars = 0;
  for (const Result& r : results) {
    SCOPED_TRACE(r.level);
    ASSERT_TRUE(r.complete) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
    // A careful run leaves a fifth of the countdown, so a player has slack.
    EXPECT_GE(r.left, 0.2f * r.countdown) << r.left << " s left of " << r.countdown;
    EXPECT_GE(r.stars, 2);
    EXPECT_GT(r.coins, 0);
    if (r.stars == 3) ++threeStars;
  }
  EXPECT_GE(threeStars, 25);
}

}  // namespace
