// What moves beside the line in the real game, driven headless through the
// scenario runner on a small test line (tests/e2e/levels/Crossing.json): a
// lesson volume at 260 m, a road crossing at 900 m with six cars started at
// 600 m, a path at 1250 m where ten people cross, started at 700 m, and
// another train started at 500 m that runs a side track from 1690 m back to
// 1410 m. The trace is the oracle.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "e2e/RunGame.h"

namespace {

double noseZ(const nlohmann::json& r) { return r["EnginePosition"].is_array() ? r["EnginePosition"][2].get<double>() + 9 : -1; }

const nlohmann::json* firstWhere(const e2e::Run& run, const std::function<bool(const nlohmann::json&)>& test) {
  for (const auto& r : run.trace)
    if (test(r)) return &r;
  return nullptr;
}

class Traffic : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const auto trace = (e2e::tempDir() / "crossing.jsonl").string();
    run_ = new e2e::Run(e2e::runGame(std::string("--headless --scene ") + RAILHEAD_SOURCE_DIR +
                                         "/tests/e2e/levels/Crossing.json --script " + RAILHEAD_SOURCE_DIR +
                                         "/tests/e2e/scripts/crossing.txt",
                                     trace));
  }
  static void TearDownTestSuite() { delete run_; }
  void SetUp() override {
    ASSERT_EQ(run_->exitCode, 0) << run_->output.substr(0, 4000);
    ASSERT_GT(run_->trace.size(), 3000u);
  }
  static e2e::Run* run_;
};
e2e::Run* Traffic::run_ = nullptr;

TEST_F(Traffic, ALessonVolumeFreezesTheGameUntilOk) {
  const e2e::Run& run = *run_;
  const nlohmann::json* card = firstWhere(run, [](const auto& r) { return r["IsInstructionAvlaiable"] == true; });
  ASSERT_TRUE(card);
  EXPECT_NEAR(noseZ(*card), 260, 3) << "raised as the engine's nose runs into the volume";
  const nlohmann::json* frozen = firstWhere(run, [](const auto& r) { return r["timeScale"] == 0; });
  ASSERT_TRUE(frozen);
  EXPECT_EQ((*frozen)["mGameState"], "Instruction");
  // Nothing moves until OK at 20 s; then the game runs on and the card is gone.
  const nlohmann::json* thawed = firstWhere(run, [&](const auto& r) { return r["t"] > (*frozen)["t"] && r["timeScale"] == 1; });
  ASSERT_TRUE(thawed);
  EXPECT_NEAR((*thawed)["t"].get<double>(), 20, 0.1);
  for (const auto& r : run.trace)
    if (r["t"] >= (*frozen)["t"] && r["t"] < (*thawed)["t"]) {
      ASSERT_EQ(r["timeScale"], 0) << "at " << r["t"];
      ASSERT_EQ(r["EnginePosition"], (*frozen)["EnginePosition"]) << "at " << r["t"];
    }
  EXPECT_EQ((*thawed)["mGameState"], "GamePlay");
  EXPECT_EQ((*thawed)["IsInstructionAvlaiable"], false);
  EXPECT_GT(noseZ(run.trace.back()), 1500) << "and the train drives on";
}

TEST_F(Traffic, TheBarriersAreDownAndTheCarsWaitWhenTheTrainReachesTheCrossing) {
  const e2e::Run& run = *run_;
  const nlohmann::json raised = nlohmann::json::array({310.0, 310.0}), down = nlohmann::json::array({0.0, 0.0});
  EXPECT_EQ(run.trace[5]["BarrierArms"], raised);
  EXPECT_EQ(run.trace[5]["CarsMoving"], 0) << "the cars wait for their volume";
  const nlohmann::json* off = firstWhere(run, [](const auto& r) { return r["CarsMoving"] == 6; });
  ASSERT_TRUE(off);
  EXPECT_NEAR(noseZ(*off), 600, 3);
  // The gate closes 120 m ahead of the crossing, over a second.
  const nlohmann::json* closing = firstWhere(run, [&](const auto& r) { return r["BarrierArms"] != raised; });
  ASSERT_TRUE(closing);
  EXPECT_NEAR(noseZ(*closing), 780, 3);
  const nlohmann::json* shut = firstWhere(run, [&](const auto& r) { return r["BarrierArms"] == down; });
  ASSERT_TRUE(shut);
  EXPECT_NEAR((*shut)["t"].get<double>() - (*closing)["t"].get<double>(), 1, 0.05);
  const nlohmann::json* there = firstWhere(run, [](const auto& r) { return noseZ(r) >= 900; });
  ASSERT_TRUE(there);
  EXPECT_EQ((*there)["BarrierArms"], down);
  EXPECT_EQ((*there)["CarsWaiting"], 6);
  EXPECT_EQ((*there)["CarsMoving"], 0);
  // Nothing opens them again on a level, and the cars stay where they stopped.
  EXPECT_EQ(run.trace.back()["BarrierArms"], down);
  EXPECT_EQ(run.trace.back()["CarsWaiting"], 6);
}

TEST_F(Traffic, ThePeopleAreOverTheLineBeforeTheTrainComes) {
  const e2e::Run& run = *run_;
  const nlohmann::json* off = firstWhere(run, [](const auto& r) { return r["WalkersMoving"] == 10; });
  ASSERT_TRUE(off);
  EXPECT_NEAR(noseZ(*off), 700, 3);
  const nlohmann::json* there = firstWhere(run, [](const auto& r) { return noseZ(r) >= 1250 - 20; });
  ASSERT_TRUE(there);
  EXPECT_EQ((*there)["WalkersMoving"], 0);
}

TEST_F(Traffic, TheOtherTrainStartedByItsVolumeReachesItsLastWaypoint) {
  const e2e::Run& run = *run_;
  const auto& waiting = run.trace[5]["OtherTrains"][0];
  EXPECT_EQ(waiting[0], 0);
  EXPECT_EQ(waiting[2], false);
  EXPECT_NEAR(waiting[3].get<double>(), 280, 1) << "standing at its first waypoint";
  const nlohmann::json* started = firstWhere(run, [](const auto& r) { return r["OtherTrains"][0][2] == true; });
  ASSERT_TRUE(started);
  EXPECT_NEAR(noseZ(*started), 500, 3);
  const auto& end = run.trace.back()["OtherTrains"][0];
  EXPECT_EQ(end[0], end[1]) << "on its last waypoint";
  EXPECT_LT(end[3].get<double>(), 0.01) << "and standing on it";
  // 280 m at 10 m/s.
  const nlohmann::json* arrived = firstWhere(run, [](const auto& r) { return r["OtherTrains"][0][3] < 0.01; });
  ASSERT_TRUE(arrived);
  EXPECT_NEAR((*arrived)["t"].get<double>() - (*started)["t"].get<double>(), 28, 0.5);
  EXPECT_EQ(run.trace.back()["mGameState"], "GamePlay") << "passed on the side track, it is no obstacle";
}

// The benchmark's line (tests/e2e/levels/BusyLine.json, measured with
// `railhead --bench --headless --scene tests/e2e/levels/BusyLine.json`) has
// everything it claims going at once a few seconds in.
TEST(TrafficBench, TheBusyLineHasFourTrainsTwentyCarsAndSixtyPeopleOnTheMove) {
  const auto trace = (e2e::tempDir() / "busy.jsonl").string();
  const auto script = e2e::writeFile(e2e::tempDir() / "busy.txt", "1.5 slider Accelerometer 1\n4.0 quit\n");
  const e2e::Run run = e2e::runGame(
      std::string("--headless --scene ") + RAILHEAD_SOURCE_DIR + "/tests/e2e/levels/BusyLine.json --script " + script, trace);
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
  const nlohmann::json* busy = firstWhere(run, [](const auto& r) { return r["t"] >= 3; });
  ASSERT_TRUE(busy);
  EXPECT_EQ((*busy)["CarsMoving"], 20);
  EXPECT_EQ((*busy)["WalkersMoving"], 60);
  ASSERT_EQ((*busy)["OtherTrains"].size(), 4u);
  for (const auto& t : (*busy)["OtherTrains"]) {
    EXPECT_EQ(t[2], true);
    EXPECT_GT(t[0], 0) << "on its way";
    EXPECT_GT(t[3], 0) << "and not there yet";
  }
}

}  // namespace
