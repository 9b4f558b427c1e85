// The race of the multiplayer page, run headless from the menu: the page's
// second button picks the second route, the autopilot drives the player's
// train against the rival, and the result names a winner with both times.
// A stop the rival runs through costs it more than it saved; the player's
// best time for the route stays in the progress file from run to run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e/RunGame.h"
#include "platform/prefs/SqlitePreferences.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int route = 0;
  double you = 0, yourPenalty = 0, rival = 0, rivalPenalty = 0, best = 0;
  std::string winner;
};

// The race's result line; route 0 when there was none.
Result resultOf(const std::string& output) {
  Result r;
  for (size_t at = output.find("Race: route "); at != std::string::npos; at = output.find("Race: route ", at + 1)) {
    char winner[16] = {};
    Result c;
    if (std::sscanf(output.c_str() + at, "Race: route %d: you %lf s + %lf s, rival %lf s + %lf s: %15[a-z]; best %lf s",
                    &c.route, &c.you, &c.yourPenalty, &c.rival, &c.rivalPenalty, winner, &c.best) == 7) {
      c.winner = winner;
      return c;
    }
  }
  return r;
}

e2e::Run race(const fs::path& prefs, const std::string& extra = "") {
  const fs::path script = e2e::tempDir() / "race.txt";
  // Play, the multiplayer mode, the second route.
  e2e::writeFile(script, "1 click BTN_PLAY\n2 click BTN_MULTIPLAYER\n3 click BTN_2\n" + extra);
  return e2e::runGame("--headless --scene GameUI --autopilot --dt 0.1 --seconds 1500 --script " + script.string() +
                      " --prefs " + prefs.string());
}

TEST(Race, TheRouteOfTheButtonIsRaceToTheEndWithAWinnerBothTimesAndTheBestKept) {
  const fs::path prefs = e2e::tempDir() / "race.db";
  const e2e::Run first = race(prefs);
  ASSERT_EQ(first.exitCode, 0) << first.output.substr(0, 4000);
  EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output.substr(0, 4000);
  EXPECT_NE(first.output.find("Race: route 2 (Hill Country Dash)"), std::string::npos);
  const Result r = resultOf(first.output);
  ASSERT_EQ(r.route, 2) << first.output.substr(0, 4000);
  // The careful driver of the player's train keeps every rule.
  EXPECT_EQ(r.yourPenalty, 0);
  EXPECT_EQ(r.rivalPenalty, 0);
  EXPECT_GT(r.you, 60);
  EXPECT_GT(r.rival, 60);
  EXPECT_EQ(r.winner, r.you < r.rival ? "player" : "rival");
  EXPECT_NEAR(r.best, r.you, 0.05);
  const auto kept = rh::SqlitePreferences::open(prefs.string())->getInt("RaceBestTenths2", 0);
  EXPECT_NEAR(kept / 10.0, r.you, 0.05);
  EXPECT_EQ(rh::SqlitePreferences::open(prefs.string())->getInt("RaceBestTenths1", 0), 0);

  // A better time from an earlier day: the next run, no faster, keeps it.
  rh::SqlitePreferences::open(prefs.string())->setInt("RaceBestTenths2", 600);
  const e2e::Run again = race(prefs);
  ASSERT_EQ(again.exitCode, 0) << again.output.substr(0, 4000);
  EXPECT_NEAR(resultOf(again.output).best, 60.0, 0.05);
  EXPECT_EQ(rh::SqlitePreferences::open(prefs.string())->getInt("RaceBestTenths2", 0), 600);
}

TEST(Race, TheSideThatRunsThroughAStopIsInFirstAndLosesOnItsPenalty) {
  const fs::path prefs = e2e::tempDir() / "race-skip.db";
  const e2e::Run run = race(prefs, "5 set race.rivalSkips 1\n");
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
  EXPECT_NE(run.output.find("Race: the rival missed a stop: +60 s"), std::string::npos);
  const Result r = resultOf(run.output);
  ASSERT_EQ(r.route, 2) << run.output.substr(0, 4000);
  EXPECT_LT(r.rival, r.you);
  EXPECT_EQ(r.rivalPenalty, 60);
  EXPECT_EQ(r.yourPenalty, 0);
  EXPECT_EQ(r.winner, "player");
}

}  // namespace
