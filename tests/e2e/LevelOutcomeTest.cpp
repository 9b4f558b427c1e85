// A level won and lost in the real game, driven headless through the
// scenario runner: the countdown, the result and what the progress file
// holds afterwards. Cases that need a shorter countdown or other rewards run
// on a copy of the assets whose Level1 says so.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "e2e/RunGame.h"
#include "platform/prefs/SqlitePreferences.h"

namespace {

namespace fs = std::filesystem;
using Record = nlohmann::json;

// A folder of its own for each case: the progress file, the trace, the assets.
fs::path caseDir(const std::string& name) {
  const fs::path dir = e2e::tempDir() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A copy of the assets whose Level1 has `info` merged into its first
// _levelInfo record. Returns the RAILHEAD_ASSETS setting for the run.
std::string assetsWithLevel1(const fs::path& dir, const Record& info) {
  const fs::path assets = dir / "assets";
  fs::copy(fs::path(RAILHEAD_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
  const fs::path level = assets / "levels" / "Level1.json";
  Record file = Record::parse(std::ifstream(level));
  file["_levelInfo"][0].update(info);
  std::ofstream(level) << file.dump(2);
  return "RAILHEAD_ASSETS=" + assets.string();
}

// A progress file as the level selection leaves it: level 1 is the one played,
// by a player who has been through its tutorial.
std::string progressFile(const fs::path& dir) {
  const std::string path = (dir / "prefs.db").string();
  auto store = rh::SqlitePreferences::open(path);
  store->setInt("CurrentLevel_Playerpref", 1);
  store->setInt("TutorialComplete", 1);
  return path;
}

e2e::Run play(const fs::path& dir, const std::string& prefs, const std::string& script, const std::string& env = "") {
  const std::string scriptPath = e2e::writeFile(dir / "script.txt", script);
  return e2e::runGame("--headless --scene Level1 --prefs " + prefs + " --script " + scriptPath,
                      (dir / "trace.jsonl").string(), env);
}

const Record* firstWhere(const e2e::Run& run, const std::function<bool(const Record&)>& test) {
  for (const Record& r : run.trace)
    if (test(r)) return &r;
  return nullptr;
}

const Record& at(const e2e::Run& run, double t) {
  for (const Record& r : run.trace)
    if (r["t"].get<double>() >= t) return r;
  return run.trace.back();
}

bool logged(const e2e::Run& run, const std::string& text) {
  for (const std::string& l : run.logTexts())
    if (l == text) return true;
  return false;
}

double timerAt(const e2e::Run& run, double t) { return at(run, t)["mf_LevelCompleteTimer"].get<double>(); }

TEST(LevelOutcome, RunningOutOfTimeFailsTheLevelAndPaysOnlyForTheStarsReached) {
  const fs::path dir = caseDir("timeout");
  const std::string prefs = progressFile(dir);
  // 20 s to drive, a star at 30 XP (the second at 51, the third at 60).
  const std::string env = assetsWithLevel1(dir, {{"_LevelSec", 20}, {"_LevelMinRewards", 60}, {"_LevelMaxRewards", 3000}});
  const e2e::Run run = play(dir, prefs, "2 slider Accelerometer 0.5\n30 quit\n", env);
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);

  // The label counts down from 00:20 once driving starts, rounded up.
  EXPECT_EQ(at(run, 0.5)["TimerText"], "00:20");
  EXPECT_EQ(at(run, 0.5)["isTimmerUpdate"], false);
  EXPECT_EQ(at(run, 11.2)["TimerText"], "00:10");

  // The last five seconds blink once a second, starting with the alert colour.
  const Record* blink = firstWhere(run, [](const Record& r) { return r["TimerAlert"] == true; });
  ASSERT_TRUE(blink);
  EXPECT_LE((*blink)["mf_LevelCompleteTimer"].get<double>(), 5.0);
  EXPECT_GT((*blink)["mf_LevelCompleteTimer"].get<double>(), 4.9);
  const double blinkT = (*blink)["t"].get<double>();
  EXPECT_EQ(at(run, blinkT + 0.5)["TimerAlert"], true);
  EXPECT_EQ(at(run, blinkT + 1.5)["TimerAlert"], false);
  EXPECT_EQ(at(run, blinkT + 2.5)["TimerAlert"], true);

  // At 0 the level fails once; the failed pop-up follows half a second later.
  const Record* failed = firstWhere(run, [](const Record& r) { return r["mGameState"] == "LevelFailed"; });
  ASSERT_TRUE(failed);
  EXPECT_NEAR((*failed)["t"].get<double>(), 21, 0.2) << "driving starts 1 s in";
  EXPECT_EQ((*failed)["TimerText"], "00:00");
  EXPECT_TRUE(logged(run, " show fail LevelFailed"));
  EXPECT_TRUE(logged(run, "EnableLevelFailedPopUp"));
  EXPECT_EQ(at(run, 29)["mGameState"], "LevelFailed");
  EXPECT_EQ(at(run, 29)["isTimmerUpdate"], false);
  EXPECT_EQ((*failed)["mb_IsBreak"], true);

  // The stars reached are paid; nothing about stars or unlocking is stored.
  const int stars = (*failed)["unlockedStars"];
  ASSERT_EQ(stars, 1) << "XP " << (*failed)["mi_XPPoint"];
  auto store = rh::SqlitePreferences::open(prefs);
  EXPECT_EQ(store->getInt("sTotalCoinsAvaliable"), 2500 + 1500);
  for (const char* key : {"StarsGainedInEachLevel1", "TotalStarsGainedInAllLevels", "UnloackedLevelsCount",
                          "Mirel_StarLevel1"})
    EXPECT_FALSE(store->hasKey(key)) << key;
}

TEST(LevelOutcome, PausingStopsTheCountdownAndResumingContinuesIt) {
  const fs::path dir = caseDir("pause");
  const e2e::Run run = play(dir, progressFile(dir),
                            "2 slider Accelerometer 0.5\n"
                            "10 click PauseButton\n"
                            "20 click Resume\n"
                            "25 quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
  ASSERT_EQ(at(run, 12)["mGameState"], "Pause");
  // Frozen from the moment the pause holds until the resume.
  EXPECT_EQ(timerAt(run, 11), timerAt(run, 19.9));
  EXPECT_EQ(at(run, 19.9)["TimerText"], at(run, 11)["TimerText"]);
  // Then it runs on from where it stood: 10 s of driving before, 4 after.
  EXPECT_EQ(at(run, 24)["mGameState"], "GamePlay");
  EXPECT_NEAR(timerAt(run, 19.9) - timerAt(run, 24), 4, 0.05);
  EXPECT_NEAR(300 - timerAt(run, 24), 9.8 + 4, 0.3);
}

// The half second between the failure and its pop-up leaves the driving
// buttons on screen in a state whose tables have no row for them: they do
// nothing. The same presses while driving show that they reach the routers.
TEST(LevelOutcome, DrivingButtonsPressedAfterTheFailureAreIgnored) {
  const fs::path dir = caseDir("ignored");
  const std::string env = assetsWithLevel1(dir, {{"_LevelSec", 10}});
  const e2e::Run run = play(dir, progressFile(dir),
                            "2 slider Accelerometer 0.5\n"
                            "5 click Light\n"
                            "6 click CameraButton\n"
                            "11.1 click Light\n"
                            "11.15 click CameraButton\n"
                            "11.2 click PauseButton\n"
                            "11.25 press Horn\n"
                            "11.4 release Horn\n"
                            "13 quit\n",
                            env);
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
  ASSERT_EQ(at(run, 5.5)["isLightsOn"], true) << "the lights answer while driving";
  ASSERT_NE(at(run, 6.5)["iCameraCurrentView"], at(run, 5.5)["iCameraCurrentView"]) << "so does the camera";

  const Record& failed = at(run, 11.05);
  ASSERT_EQ(failed["mGameState"], "LevelFailed");
  // Every press reached a button on screen (the runner warns of any that did not).
  for (const std::string& line : run.logTexts()) EXPECT_EQ(line.find("script.txt:"), std::string::npos) << line;
  const Record& after = at(run, 11.45);
  EXPECT_EQ(after["mGameState"], "LevelFailed");
  EXPECT_EQ(after["isLightsOn"], true);
  EXPECT_EQ(after["iCameraCurrentView"], failed["iCameraCurrentView"]);
  EXPECT_EQ(after["mCameraMode"], failed["mCameraMode"]);
  EXPECT_EQ(at(run, 12.5)["timeScale"], 1) << "no pause";
  EXPECT_EQ(at(run, 12.5)["mGameState"], "LevelFailed");
}

// Level 1 driven by a script to its last station: a stand short of the stop
// volume is no stop; inside it the doors open, the passengers get off and the
// level completes with the stars its XP earned, all of it stored.
TEST(LevelOutcome, Level1DrivenToItsLastStationCompletesAndStoresTheResult) {
  const fs::path dir = caseDir("complete");
  const std::string prefs = progressFile(dir);
  const e2e::Run run = e2e::runGame(std::string("--headless --scene Level1 --prefs ") + prefs + " --script " +
                                        RAILHEAD_SOURCE_DIR + "/tests/e2e/scripts/level1-complete.txt --trace-every 6",
                                    (dir / "trace.jsonl").string());
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
  for (const std::string& line : run.logTexts()) EXPECT_EQ(line.find("level1-complete.txt:"), std::string::npos) << line;

  // Standing short of the stop volume: still driving, the stop still to make, the clock running.
  const Record& shortStand = at(run, 243);
  EXPECT_EQ(shortStand["m_fTrainSpeed"], 0);
  EXPECT_EQ(at(run, 240)["m_fTrainSpeed"], 0);
  EXPECT_EQ(shortStand["mGameState"], "GamePlay");
  EXPECT_EQ(shortStand["_LevelStop"], 1);
  EXPECT_EQ(shortStand["isTimmerUpdate"], true);
  EXPECT_LT(timerAt(run, 243), timerAt(run, 240));

  // Inside it: the last station, the countdown held, the passengers off.
  const Record* stop = firstWhere(run, [](const Record& r) { return r["mGameState"] == "LastStation"; });
  ASSERT_TRUE(stop) << "no station stop";
  const double stopT = (*stop)["t"].get<double>();
  EXPECT_GT(stopT, 260.5);
  EXPECT_EQ((*stop)["_LevelStop"], 0);
  EXPECT_EQ((*stop)["isTimmerUpdate"], false);
  EXPECT_TRUE(logged(run, "OnStationLeaveTrain"));
  EXPECT_GT(timerAt(run, stopT), 0);
  EXPECT_EQ(timerAt(run, stopT + 2), timerAt(run, stopT));

  // 3 s later the level is complete, with the stars of the XP.
  const Record* done = firstWhere(run, [](const Record& r) { return r["mGameState"] == "LevelComplete"; });
  ASSERT_TRUE(done);
  EXPECT_NEAR((*done)["t"].get<double>() - stopT, 3, 0.1);
  const int xp = run.trace.back()["mi_XPPoint"];
  ASSERT_GE(xp, 600) << "three stars need 600 XP on Level 1";
  EXPECT_EQ(run.trace.back()["unlockedStars"], 3);
  EXPECT_TRUE(logged(run, " Level Complete"));
  EXPECT_TRUE(logged(run, "Unlocked2"));

  // The store: the level's stars, the total, level 2 unlocked, 3000 coins paid, the second record.
  auto store = rh::SqlitePreferences::open(prefs);
  EXPECT_EQ(store->getInt("StarsGainedInEachLevel1"), 3);
  EXPECT_EQ(store->getInt("TotalStarsGainedInAllLevels"), 3);
  EXPECT_EQ(store->getInt("UnloackedLevelsCount"), 2);
  EXPECT_EQ(store->getInt("sTotalCoinsAvaliable"), 2500 + 3000);
  EXPECT_EQ(store->getInt("Mirel_StarLevel1"), 3);
  EXPECT_EQ(store->getInt("RateUs"), 1) << "one departure counted";
}

}  // namespace
