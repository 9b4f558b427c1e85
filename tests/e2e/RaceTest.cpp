// The race of the multiplayer page, run headless from the menu: the page's
// second button picks the second route, the start card one player or two,
// the autopilot drives the player's train against the rival, and the result
// names a winner with both times. A stop the rival runs through costs it more
// than it saved; the player's best time for the route stays in the progress
// file from run to run. Two players on a split screen: each half answers its
// own keys and fingers, and the one who stops everywhere beats the one who
// runs through a stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/GlobalVariables.h"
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

// Two players' result line: {route, player 1, penalty, player 2, penalty, best} and the winner.
Result twoPlayerResultOf(const std::string& output) {
  Result r;
  const size_t at = output.find("Race: route 2: player 1 ");
  char winner[16] = {};
  if (at != std::string::npos &&
      std::sscanf(output.c_str() + at, "Race: route %d: player 1 %lf s + %lf s, player 2 %lf s + %lf s: %15[a-z0-9]; best %lf s",
                  &r.route, &r.you, &r.yourPenalty, &r.rival, &r.rivalPenalty, winner, &r.best) == 7)
    r.winner = winner;
  else
    r.route = 0;
  return r;
}

e2e::Run race(const fs::path& prefs, const std::string& extra = "", const char* players = "RaceOnePlayer",
             const std::string& trace = "") {
  const fs::path script = e2e::tempDir() / "race.txt";
  // Play, the multiplayer mode, the second route, how many race.
  e2e::writeFile(script, std::string("1 click BTN_PLAY\n2 click BTN_MULTIPLAYER\n3 click BTN_2\n6 click ") + players + "\n" + extra);
  return e2e::runGame("--headless --scene GameUI --autopilot --dt 0.1 --seconds 1500 --script " + script.string() +
                      " --prefs " + prefs.string() + (trace.empty() ? "" : " --trace-every 10"),
                      trace);
}

bool shown(const nlohmann::json& frame, const char* canvas) {
  const auto& list = frame.at("ui.canvases");
  return std::find(list.begin(), list.end(), canvas) != list.end();
}

TEST(Race, TheRouteOfTheButtonIsRaceToTheEndWithAWinnerBothTimesAndTheBestKept) {
  const fs::path prefs = e2e::tempDir() / "race.db";
  const fs::path trace = e2e::tempDir() / "race.jsonl";
  rh::SqlitePreferences::open(prefs.string())->setInt("sTotalCoinsAvaliable", 1000);
  const e2e::Run first = race(prefs, "", "RaceOnePlayer", trace.string());
  ASSERT_EQ(first.exitCode, 0) << first.output.substr(0, 4000);
  // The race's result is the one end screen: the level's own stays away.
  ASSERT_FALSE(first.trace.empty());
  EXPECT_TRUE(shown(first.trace.back(), "RaceResult"));
  for (const auto& f : first.trace) EXPECT_FALSE(shown(f, "LevelComplete") || shown(f, "LevelFailed")) << f.at("t");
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
  // A race is none of the numbered levels: finishing it pays no level's coins and keeps no level's stars.
  EXPECT_EQ(rh::SqlitePreferences::open(prefs.string())->getInt("sTotalCoinsAvaliable", 0), 1000);
  EXPECT_EQ(rh::SqlitePreferences::open(prefs.string())->getInt(GlobalVariables::StarsKeyForLevel(1), 0), 0);

  // A better time from an earlier day: the next run, no faster, keeps it.
  rh::SqlitePreferences::open(prefs.string())->setInt("RaceBestTenths2", 600);
  const e2e::Run again = race(prefs);
  ASSERT_EQ(again.exitCode, 0) << again.output.substr(0, 4000);
  EXPECT_NEAR(resultOf(again.output).best, 60.0, 0.05);
  EXPECT_EQ(rh::SqlitePreferences::open(prefs.string())->getInt("RaceBestTenths2", 0), 600);
}

TEST(Race, TheSideThatRunsThroughAStopIsInFirstAndLosesOnItsPenalty) {
  const fs::path prefs = e2e::tempDir() / "race-skip.db";
  const e2e::Run run = race(prefs, "8 set race.rivalSkips 1\n");
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
  EXPECT_NE(run.output.find("Race: the rival missed a stop: +60 s"), std::string::npos);
  const Result r = resultOf(run.output);
  ASSERT_EQ(r.route, 2) << run.output.substr(0, 4000);
  EXPECT_LT(r.rival, r.you);
  EXPECT_EQ(r.rivalPenalty, 60);
  EXPECT_EQ(r.yourPenalty, 0);
  EXPECT_EQ(r.winner, "player");
}

TEST(Race, TwoPlayersTheOneWhoStopsAtEveryStationBeatsTheOneWhoMissesOne) {
  const fs::path prefs = e2e::tempDir() / "race-two.db";
  const e2e::Run run = race(prefs, "8 set race.rivalSkips 1\n", "RaceTwoPlayers");
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output.substr(0, 4000);
  EXPECT_NE(run.output.find("Race: 2 players"), std::string::npos);
  EXPECT_NE(run.output.find("Race: player 2 missed a stop: +60 s"), std::string::npos);
  const Result r = twoPlayerResultOf(run.output);
  ASSERT_EQ(r.route, 2) << run.output.substr(0, 4000);
  EXPECT_EQ(r.yourPenalty, 0);
  EXPECT_EQ(r.rivalPenalty, 60);
  // Through the stop without its dwell, player 2 is in first and loses.
  EXPECT_LT(r.rival, r.you);
  EXPECT_EQ(r.winner, "player1");
  EXPECT_NEAR(r.best, r.you, 0.05);
  EXPECT_NEAR(rh::SqlitePreferences::open(prefs.string())->getInt("RaceBestTenths2", 0) / 10.0, r.you, 0.05);
}

TEST(Race, EachHalfOfTheSplitScreenAnswersItsOwnKeysAndFingers) {
  const fs::path script = e2e::tempDir() / "race-halves.txt";
  // Player 1 opens the lever on the left keys; player 2 drags the right
  // half's lever with a finger; then player 1 holds the left half's brake
  // (a finger) and shuts the lever, while player 2 holds the right half's
  // brake key... for player 1 it is no brake at all.
  e2e::writeFile(script,
                 "0.5 click RaceTwoPlayers\n4 key down W\n6 key up W\n"
                 "8 touch down 7 1180 725\n8.2 touch move 7 1180 450\n8.4 touch move 7 1180 320\n8.6 touch up 7 1180 320\n"
                 "12 press Side1Brake\n12 key down S\n14 key down Return\n15 key up Return\n");
  const fs::path trace = e2e::tempDir() / "race-halves.jsonl";
  const e2e::Run run = e2e::runGame("--headless --scene Multiplayer_Scenes --dt 0.1 --seconds 24 --script " + script.string(),
                                    trace.string());
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output.substr(0, 4000);
  auto at = [&](double t, const char* who) {
    for (const auto& f : run.trace)
      if (f.at("t").get<double>() >= t - 1e-3) return f.at(who).get<double>();
    return -1.0;
  };
  const double start = at(0, "race.player");
  ASSERT_GT(start, 0);
  EXPECT_GT(at(8, "race.player"), start + 1) << "the left keys drive the left half";
  EXPECT_EQ(at(8, "race.rival"), start) << "...and not the right";
  EXPECT_GT(at(12, "race.rival"), start + 0.5) << "a finger on the right half's lever drives it";
  // Braked and shut, the left half stands; the right half rolls on.
  EXPECT_NEAR(at(23, "race.player"), at(24, "race.player"), 1e-3);
  EXPECT_GT(at(24, "race.rival"), at(23, "race.rival") + 1);
}

}  // namespace
