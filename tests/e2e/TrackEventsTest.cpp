// The track's volumes, switches and signals in the real game, driven headless
// through the scenario runner on a small test line (tests/e2e/levels/
// Junction.json): a limit board at 250 m, horn zones at 300 and 900 m, a
// switch at 700 m whose left branch is a siding with buffers, a signal at
// 1495 m guarding a single line on which the other train comes the other way
// into a side track. The trace is the oracle.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/RunGame.h"

namespace {

e2e::Run drive(const std::string& script) {
  const auto trace = (e2e::tempDir() / (script + ".jsonl")).string();
  return e2e::runGame(std::string("--headless --scene ") + RAILHEAD_SOURCE_DIR + "/tests/e2e/levels/Junction.json --script " +
                          RAILHEAD_SOURCE_DIR + "/tests/e2e/scripts/" + script + ".txt",
                      trace);
}

double engineZ(const nlohmann::json& r) { return r["EnginePosition"].is_array() ? r["EnginePosition"][2].get<double>() : -1; }
double engineX(const nlohmann::json& r) { return r["EnginePosition"].is_array() ? r["EnginePosition"][0].get<double>() : 0; }

// How many times a traced value turns to `value` (from anything else).
template <class T>
int turnsTo(const e2e::Run& run, const char* field, const T& value) {
  int n = 0;
  bool was = false;
  for (const auto& r : run.trace) {
    const bool is = r.contains(field) && r[field] == value;
    n += is && !was;
    was = is;
  }
  return n;
}

const nlohmann::json* firstWhere(const e2e::Run& run, const std::function<bool(const nlohmann::json&)>& test) {
  for (const auto& r : run.trace)
    if (test(r)) return &r;
  return nullptr;
}

TEST(TrackEvents, LimitsHornZonesARedSignalAndTheOtherTrain) {
  const e2e::Run run = drive("junction-red");
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
  ASSERT_GT(run.trace.size(), 1000u);

  // The limit behind the start holds from the start; the board at 250 m posts 35 as the engine's nose reaches it.
  EXPECT_EQ(run.trace[5]["m_iSpeedLimiterValue"], 50);
  const nlohmann::json* posted = firstWhere(run, [](const auto& r) { return r["m_iSpeedLimiterValue"] == 35; });
  ASSERT_TRUE(posted);
  EXPECT_NEAR(engineZ(*posted) + 9, 250, 2) << "the engine's nose at the board";
  EXPECT_EQ((*posted)["MaxSpeedText"], "35");

  // The horn held in the first zone pays once; the second zone, missed, costs once.
  EXPECT_EQ(turnsTo(run, "WarningText", "250XP"), 1);
  EXPECT_EQ(turnsTo(run, "WarningText", "- 100XP"), 1);
  const nlohmann::json* fine = firstWhere(run, [](const auto& r) { return r["WarningText"] == "- 100XP"; });
  ASSERT_TRUE(fine);
  EXPECT_NEAR(engineZ(*fine) - 9, 960, 3) << "when the tail leaves the second zone";

  // Not thrown, the switch keeps the train on the line.
  const nlohmann::json* past = firstWhere(run, [](const auto& r) { return engineZ(r) > 900; });
  ASSERT_TRUE(past);
  EXPECT_NEAR(engineX(*past), 0, 0.05);
  EXPECT_EQ((*past)["mi_DirectionChangeArrayVal"], 0);

  // The signal turns red at its alert and is passed at red: the penalty, once.
  EXPECT_EQ(turnsTo(run, "SignalAspects", nlohmann::json::array({"Red"})), 1);
  EXPECT_EQ(turnsTo(run, "WarningText", "Signal broke"), 1);
  const nlohmann::json* broke = firstWhere(run, [](const auto& r) { return r["WarningText"] == "Signal broke"; });
  EXPECT_NEAR(engineZ(*broke) + 9, 1497, 3);

  // On the single line it meets the other train: the level fails once, with one crash mark.
  EXPECT_EQ(turnsTo(run, "mGameState", "LevelFailed"), 1);
  EXPECT_EQ(run.trace.back()["mGameState"], "LevelFailed");
  EXPECT_EQ(run.trace.back()["LevelFailedCameraView"], 1);
  EXPECT_EQ(run.trace.back()["mCameraMode"], "CrashView");
  const nlohmann::json* crash = firstWhere(run, [](const auto& r) { return r["mGameState"] == "LevelFailed"; });
  EXPECT_GT(engineZ(*crash), 1520) << "beyond the signal";
  const auto logs = run.logTexts();
  EXPECT_EQ(std::count(logs.begin(), logs.end(), " show fail LevelFailed"), 1);
}

TEST(TrackEvents, ASwitchThrownLeftTakesTheSidingIntoTheBuffers) {
  const e2e::Run run = drive("junction-switch");
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
  const nlohmann::json* thrown = firstWhere(run, [](const auto& r) { return r["mi_DirectionChangeArrayVal"] == 1; });
  ASSERT_TRUE(thrown);
  EXPECT_NEAR(engineZ(*thrown) + 9, 520, 3) << "thrown the moment the offer opens";
  EXPECT_EQ((*thrown)["mDirectionToChange"], "None");
  // Past the points the train bears off to the left, and it ends in the buffers at the siding's end.
  const nlohmann::json* onSiding = firstWhere(run, [](const auto& r) { return engineZ(r) > 780; });
  ASSERT_TRUE(onSiding);
  EXPECT_LT(engineX(*onSiding), -4);
  EXPECT_EQ(turnsTo(run, "mGameState", "LevelFailed"), 1);
  const nlohmann::json* crash = firstWhere(run, [](const auto& r) { return r["mGameState"] == "LevelFailed"; });
  EXPECT_GT(engineZ(*crash), 830);
  EXPECT_LT(engineX(*crash), -8);
  EXPECT_EQ(run.trace.back()["LevelFailedCameraView"], 1);
  EXPECT_EQ(run.trace.back()["mi_DirectionChangeArrayVal"], 1) << "held over, the slider throws nothing more";
}

TEST(TrackEvents, WaitingAtTheRedSignalForTheOtherTrainCostsNothing) {
  const e2e::Run run = drive("junction-wait");
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
  const nlohmann::json* red = firstWhere(run, [](const auto& r) { return r["SignalAspects"][0] == "Red"; });
  const nlohmann::json* green = firstWhere(run, [&](const auto& r) { return r["t"] > (*red)["t"] && r["SignalAspects"][0] == "Green"; });
  ASSERT_TRUE(red && green);
  EXPECT_LT(engineZ(*green) + 9, 1495) << "the train stands before the signal until it clears";
  EXPECT_EQ(turnsTo(run, "WarningText", "Signal broke"), 0);
  EXPECT_GT(engineZ(run.trace.back()), 1600) << "and then goes by it";
  EXPECT_EQ(run.trace.back()["mGameState"], "GamePlay");
  EXPECT_EQ(run.trace.back()["LevelFailedCameraView"], 0);
}

// Level 1's semaphore at 2780 m, from a start moved up the line to 2200 m:
// it stands at danger, starts counting as the train comes through its alert
// at 2630 m and clears by itself 20 s later. The autopilot waits for it; a
// driver flat out runs past it at danger.
e2e::Run level1FromTheHills(const std::string& name, const std::string& options, const std::vector<std::string>& script) {
  const auto dir = e2e::tempDir();
  std::ifstream in(std::string(RAILHEAD_SOURCE_DIR) + "/assets/levels/Level1.json");
  std::string level((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string start = "\"train\": 115";
  level.replace(level.find(start), start.size(), "\"train\": 2200");
  const auto levelPath = dir / "Level1.json";
  std::ofstream(levelPath) << level;
  const auto scriptPath = dir / (name + ".txt");
  std::ofstream lines(scriptPath);
  lines << "0 prefs TutorialComplete int 1\n";
  for (const std::string& l : script) lines << l << "\n";
  lines.close();
  return e2e::runGame("--headless --scene " + levelPath.string() + " --script " + scriptPath.string() + " " + options,
                      (dir / (name + ".jsonl")).string());
}

TEST(TrackEvents, Level1sSemaphoreCostsTheDriverWhoWaitsNothingAndTheOneWhoRunsPastItOnce) {
  const e2e::Run waited = level1FromTheHills("semaphore-wait", "--autopilot --seconds 70", {});
  ASSERT_EQ(waited.exitCode, 0) << waited.output.substr(0, 4000);
  const nlohmann::json* cleared = firstWhere(waited, [](const auto& r) { return r["SignalAspects"][0] == "Green"; });
  ASSERT_TRUE(cleared) << "the semaphore never cleared";
  EXPECT_EQ(turnsTo(waited, "SignalAspects", nlohmann::json::array({"Green"})), 1);
  EXPECT_LT((*cleared)["m_fTrainSpeed"].get<double>(), 1) << "the train stands before it until it clears";
  EXPECT_EQ(turnsTo(waited, "WarningText", "Signal broke"), 0);
  EXPECT_GT(waited.trace.back()["m_fTrainSpeed"].get<double>(), 10) << "and goes on once it has";
  for (const std::string& line : waited.logTexts()) EXPECT_EQ(line.find("stays red"), std::string::npos) << line;

  const e2e::Run ran = level1FromTheHills("semaphore-run", "--seconds 45", {"2 slider Accelerometer 1"});
  ASSERT_EQ(ran.exitCode, 0) << ran.output.substr(0, 4000);
  EXPECT_EQ(turnsTo(ran, "WarningText", "Signal broke"), 1);
  const nlohmann::json* broke = firstWhere(ran, [](const auto& r) { return r["WarningText"] == "Signal broke"; });
  ASSERT_TRUE(broke);
  EXPECT_EQ((*broke)["SignalAspects"][0], "Red") << "passed at danger";
  EXPECT_EQ(ran.trace.back()["mGameState"], "GamePlay") << "the level goes on";
}

}  // namespace
