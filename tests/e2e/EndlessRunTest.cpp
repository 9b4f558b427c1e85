// Twenty minutes of the endless track, driven headless by the autopilot: the
// patterns keep coming, each joins the one before without a gap (the train
// never stops short of a station or a signal), every station pays its bonus
// once, and memory stays flat once the run is under way.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "e2e/RunGame.h"
#include "platform/prefs/SqlitePreferences.h"

namespace {

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(EndlessRun, TwentyMinutesPassFifteenPatternsPayingEachStationOnceWithMemoryFlat) {
  const auto prefs = e2e::tempDir() / "endless.db";
  rh::SqlitePreferences::open(prefs.string())->setInt("sTotalCoinsAvaliable", 1000);
  const auto trace = e2e::tempDir() / "endless.jsonl";
  const e2e::Run run = e2e::runGame("--headless --scene FreeMode-Unlimited --autopilot --dt 0.0333333 --seconds 1200 "
                                    "--trace-every 30 --prefs " + prefs.string(),
                                    trace.string(),
                                    // Under the address sanitizer freed memory is held back in a
                                    // quarantine that grows with the run: memory the game has let go
                                    // of must count as let go.
                                    "ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=0");
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
  ASSERT_FALSE(run.trace.empty());
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output.substr(0, 4000);
  // A gap would leave the train at the end of its track.
  EXPECT_EQ(run.output.find("open track"), std::string::npos);

  const nlohmann::json& last = run.trace.back();
  const int placed = last["pattern.placed"].get<int>();
  EXPECT_GE(placed, 15);
  EXPECT_EQ(count(run.output, " ahead"), placed);
  EXPECT_NE(last["mGameState"], "LevelFailed");

  // One stop a pattern, one bonus a stop, none twice: every pattern that
  // came ahead and was driven through to its station paid once.
  const int bonuses = count(run.output, "Reached in Time");
  EXPECT_GE(bonuses, placed - 1);
  EXPECT_LE(bonuses, placed + 1);
  const auto store = rh::SqlitePreferences::open(prefs.string());
  EXPECT_EQ(store->getInt("sTotalCoinsAvaliable", 0), 1000 + 500 * bonuses);

  // Peak memory after two minutes and at the end, within a tenth.
  long atTwoMinutes = 0;
  for (const auto& r : run.trace)
    if (r["t"].get<double>() >= 120) {
      atTwoMinutes = r["memory.peakKb"].get<long>();
      break;
    }
  ASSERT_GT(atTwoMinutes, 0);
  EXPECT_LE(last["memory.peakKb"].get<long>(), atTwoMinutes * 11 / 10);
}

}  // namespace
