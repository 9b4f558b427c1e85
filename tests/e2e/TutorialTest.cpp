// Level 1's tutorial in the real game, driven headless through the scenario
// runner on a first play (fresh progress): the lessons in their order, each
// ended by its own control or by OK, and every other control locked while a
// card is up. The trace is the oracle.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "e2e/RunGame.h"

namespace {

e2e::Run play(const std::string& script, const std::string& prefs = "") {
  const auto trace = (e2e::tempDir() / (script + ".jsonl")).string();
  std::string args = "--headless --scene Level1 --script " + std::string(RAILHEAD_SOURCE_DIR) + "/tests/e2e/scripts/" +
                     script + ".txt";
  args += " --prefs " + (prefs.empty() ? (e2e::tempDir() / (script + ".db")).string() : prefs);
  return e2e::runGame(args, trace);
}

const nlohmann::json& at(const e2e::Run& run, double t) {
  for (const auto& r : run.trace)
    if (r["t"].get<double>() >= t) return r;
  return run.trace.back();
}

// Every record between two moments.
std::vector<const nlohmann::json*> between(const e2e::Run& run, double from, double to) {
  std::vector<const nlohmann::json*> out;
  for (const auto& r : run.trace) {
    const double t = r["t"].get<double>();
    if (t >= from && t < to) out.push_back(&r);
  }
  return out;
}

TEST(Tutorial, TheLessonsComeInOrderEachEndedByItsControlOrByOk) {
  const e2e::Run run = play("tutorial-walk");
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
  struct Step {
    double t;
    const char* card;
    const char* text;
    bool ok;
  };
  const Step steps[] = {
      {1.6, "CameraButton", "Tap this icon to change the Camera View.\n Touch and drag to change the angle.", false},
      {2.5, "CameraButton", "Tap again to change the camera view.", false},
      {3.5, "TimeForLevels", "Reach the Station in time and get Coins.", true},
      {4.5, "SpeedLimit", "Watch out for the speed limit and drive \n responsibly.", true},
      {5.5, "Speed", "Monitor the speed of the train and stay\nwithin the speed limit.", true},
      {6.5, "XpPoints", "You can check distance Traveled here.", true},
      {7.5, "Accelration", "Drag this slider up to accelerate the train.", false},
      {8.5, "Break", "Touch and hold this button to stop the train.", false},
      {15.0, "Horn", "Use this to blow the Horn at\nthe crossing and  earn 250 Coins.", true},
  };
  for (const Step& s : steps) {
    const nlohmann::json& r = at(run, s.t);
    EXPECT_EQ(r["mInsState"], s.card) << s.t;
    EXPECT_EQ(r["InstructionText"], s.text) << s.t;
    EXPECT_EQ(r["InsOkButtonShown"], s.ok) << s.t;
    EXPECT_EQ(r["mGameState"], "GamePlay") << s.t;
    EXPECT_EQ(r["isTimmerUpdate"], false) << "the clock waits for the lessons, at " << s.t;
  }
  // The accelerator lesson lets the train go; the brake lesson brakes with no throttle.
  EXPECT_GT(at(run, 13.9)["m_fTrainSpeed"].get<double>(), 0);
  EXPECT_EQ(at(run, 14.2)["mb_IsBreak"], true);
  EXPECT_EQ(at(run, 14.2)["f_DiffInSpeed"], 0);

  // OK on the horn lesson ends the tutorial: the clock runs and the pop-up is up.
  const nlohmann::json& done = at(run, 16.5);
  EXPECT_EQ(done["mInsState"], "NoInstruction");
  EXPECT_EQ(done["InstructionText"], "");
  EXPECT_EQ(done["isTutorialCompletePopUpShow"], true);
  EXPECT_EQ(done["TutorialCompleteShown"], true);
  EXPECT_EQ(done["isTimmerUpdate"], true);
  const nlohmann::json& on = at(run, 17.5);
  EXPECT_EQ(on["isTutorialCompletePopUpShow"], false);
  EXPECT_EQ(on["TutorialCompleteShown"], false);
  EXPECT_EQ(on["mGameState"], "GamePlay");
  const auto logs = run.logTexts();
  EXPECT_EQ(std::count(logs.begin(), logs.end(), "TutorialComplete"), 1);
}

TEST(Tutorial, ALockedControlDoesNothingWhileAnotherCardShows) {
  const e2e::Run run = play("tutorial-locks");
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
  // Each card's window, and what its own control is (the rest are tried in it).
  struct Card {
    const char* card;
    double from, to;
    bool cameraIsItsOwn;
    bool acceleratorIsItsOwn;
  };
  const Card cards[] = {
      {"CameraButton", 1.55, 2.0, true, false}, {"CameraButton", 2.55, 3.0, true, false},
      {"TimeForLevels", 3.55, 4.0, false, false}, {"SpeedLimit", 4.55, 5.0, false, false},
      {"Speed", 5.55, 6.0, false, false},        {"XpPoints", 6.55, 7.0, false, false},
      {"Accelration", 7.55, 8.0, false, true},   {"Break", 8.55, 9.0, false, false},
      {"Horn", 9.55, 10.4, false, false},
  };
  for (const Card& c : cards) {
    const auto window = between(run, c.from, c.to);
    ASSERT_FALSE(window.empty()) << c.card;
    const nlohmann::json& first = *window.front();
    for (const nlohmann::json* r : window) {
      const double t = (*r)["t"].get<double>();
      EXPECT_EQ((*r)["mInsState"], c.card) << "the card stays up at " << t;
      EXPECT_EQ((*r)["mGameState"], "GamePlay") << "the pause button is locked, at " << t;
      EXPECT_EQ((*r)["isLightsOn"], false) << "the lights button is locked, at " << t;
      EXPECT_EQ((*r)["mb_IsBreak"], false) << "the brake is locked, at " << t;
      if (!c.cameraIsItsOwn) {
        EXPECT_EQ((*r)["iCameraCurrentView"], first["iCameraCurrentView"]) << "the camera button is locked, at " << t;
      }
      if (!c.acceleratorIsItsOwn) {
        EXPECT_EQ((*r)["f_DiffInSpeed"], first["f_DiffInSpeed"]) << "the accelerator is locked, at " << t;
      }
    }
  }
  // Its own control still works on each card, so the chain got to the end.
  EXPECT_EQ(at(run, 10.3)["mInsState"], "Horn");
}

TEST(Tutorial, APlayerWhoFinishedItDrivesLevelOneWithoutTheLessons) {
  const std::string prefs = (e2e::tempDir() / "finished.db").string();
  ASSERT_EQ(play("tutorial-walk", prefs).exitCode, 0);
  // The same level again, the same prefs: no card, the clock runs and the accelerator drives.
  const e2e::Run again = play("tutorial-again", prefs);
  ASSERT_EQ(again.exitCode, 0) << again.output.substr(0, 4000);
  for (const auto* r : between(again, 1.5, 30)) {
    EXPECT_EQ((*r)["mInsState"], "NoInstruction");
    EXPECT_EQ((*r)["IsInstructionAvlaiable"], false);
  }
  EXPECT_EQ(at(again, 3)["isTimmerUpdate"], true);
  EXPECT_GT(at(again, 20)["m_fTrainSpeed"].get<double>(), 10);
}

}  // namespace
