// The level's two button routers: every name they know, in every state
// without a row for it, does nothing at all; the rows that exist do what
// they say, and the routers differ where their tables do.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "play/LevelButtonRoutes.h"
#include "support/LevelTestScene.h"

namespace {

using testing_support::LevelOptions;
using testing_support::LevelTestScene;
using State = eGAME_STATE;
using Ins = e_INSTRUCTION_STATE;
using Routes = std::span<const LevelButtonRoutes::Route>;

// Everything a press could change that a test can see.
struct Snapshot {
  State state;
  float timeScale;
  Ins lesson;
  e_CAMERA_MODE camera;
  // Names are kept with the values, so a key that is added or removed shows up as well as one
  // whose value changes.
  std::vector<std::pair<std::string, int>> prefs;
  std::vector<bool> canvases;
  bool lights;
  // The defaulted comparison takes in every member, so a field added to the struct is compared
  // without further work, provided snapshot() fills it in.
  bool operator==(const Snapshot&) const = default;
};

// The initializer follows the order of the struct's members, with empty lists for prefs and
// canvases that are filled below. Canvases are stored by position, so two snapshots compare only
// because the list of names is fixed.
Snapshot snapshot(LevelTestScene& level) {
  Snapshot s{GlobalVariables::mGameState, level.world.timeScale(), GlobalVariables::mInsState,
             GlobalVariables::mCameraMode, {}, {}, level.director().isLightsOn};
  for (const std::string& k : level.world.prefs().keys()) s.prefs.emplace_back(k, level.world.prefs().getInt(k));
  for (const char* c : {"GamePlayUICanvas", "HUD-Display", "Catch-LeaveTrain", "PausePopUp", "LevelComplete",
                        "LevelFailed", "RatePopUp", "SharePopUp"})
    s.canvases.push_back(level.canvasShown(c));
  return s;
}

// A row counts only if state and name both match. The same name may have rows in several states.
bool hasRow(Routes table, State state, std::string_view name) {
  for (const auto& r : table)
    if (r.state == state && r.name == name) return true;
  return false;
}

TEST(LevelButtonRoutes, EveryNameInAStateWithoutARowIsIgnoredByBothRouters) {
  // These two are put in by hand so that they are tried whether or not a table has them. The rest
  // come from both tables pooled, so each router is also pressed with names that only the other
  // one knows.
  std::set<std::string> names = {"tutorialContinue", "Nonsense"};
  for (Routes table : {LevelButtonRoutes::director(), LevelButtonRoutes::enabler()})
    for (const auto& r : table) names.emplace(r.name);

  // Lets one loop drive both routers. The lambdas below capture nothing, so they convert to plain
  // function pointers.
  struct Router {
    const char* name;
    Routes table;
    void (*press)(LevelTestScene&, const std::string&);
  };
  const Router routers[] = {
      {"director", LevelButtonRoutes::director(),
       [](LevelTestScene& l, const std::string& n) { l.director().OnButtonClick(n); }},
      {"enabler", LevelButtonRoutes::enabler(),
       [](LevelTestScene&, const std::string& n) { LevelEnabler::Instance()->OnButtonClick(n); }},
  };
  // One level serves for all the presses. That works because an ignored press must leave nothing
  // behind, and the state is set afresh before each one.
  LevelTestScene level;
  level.startDriving();
  int ignored = 0;
  for (const Router& router : routers) {
    for (const auto& entry : EnumNames<eGAME_STATE>::entries) {
      for (const std::string& name : names) {
        // Pairs that have a row are left out, since pressing them is meant to act and would
        // disturb the shared level.
        if (hasRow(router.table, entry.value, name)) continue;
        GlobalVariables::mGameState = entry.value;
        // The snapshot is taken after the state is forced, so the forcing itself does not count as
        // a change. Canvases need not fit the forced state; only a difference between before and
        // after matters.
        const Snapshot before = snapshot(level);
        // A new capture for every press, so the line count below belongs to that press alone.
        rh::LogCapture log;
        router.press(level, name);
        // One frame passes before the comparison, so an effect that is put off to the next update
        // is caught too.
        level.frame();
        // The set-up's router names the states it is in before it looks for a row.
        const bool namesState = std::string(router.name) == "enabler" &&
                                (entry.value == State::LevelComplete || entry.value == State::Instruction);
        EXPECT_EQ(log.lines().size(), namesState ? 1u : 0u) << router.name << " " << entry.name << " " << name;
        EXPECT_TRUE(snapshot(level) == before) << router.name << " " << entry.name << " " << name;
        ++ignored;
      }
    }
  }
  // Guards against the loops running nearly empty, for instance with empty tables, in which case
  // every check above would pass unseen.
  EXPECT_GT(ignored, 500);
}

TEST(LevelButtonRoutes, TheRowsThatExistActAndTheRoutersDifferWhereTheirTablesDo) {
  struct Case {
    bool director;
    State state;
    const char* name;
    State after;
    const char* logLine;  // "" for none expected
  };
  // Where the routers differ, the log tells them apart. Halt during a lesson leads both to
  // GamePlay, but the director logs "Halt" and the set-up's router logs "Instruction".
  const Case cases[] = {
      {true, State::Pause, "Resume", State::GamePlay, ""},
      {false, State::Pause, "Resume", State::GamePlay, ""},
      {true, State::Instruction, "Halt", State::GamePlay, "Halt"},
      {false, State::Instruction, "Halt", State::GamePlay, "Instruction"},
      {true, State::Share, "SystemBackButton", State::LevelComplete, ""},
      {false, State::Share, "Share", State::LevelComplete, ""},
      {true, State::Rate, "Later", State::LevelComplete, ""},
      {false, State::Rate, "Later", State::LevelComplete, ""},
      {true, State::LevelComplete, "Share", State::LevelComplete, "share clicked "},
      {false, State::LevelComplete, "MoreGames", State::LevelComplete, "Level Enabler"},
      {true, State::GamePlay, "PauseButton", State::Station, ""},
      {false, State::GamePlay, "PauseButton", State::Station, ""},
      {true, State::LastStation, "DoorOpen", State::LastStation, "last station"},
      {true, State::MiddleStation, "DoorOpen", State::MiddleStation, "mid station"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.director ? "director " : "enabler ") + enumName(c.state) + " " + c.name);
    // Each case gets a new level, because these presses do act and would colour the next case.
    LevelTestScene level;
    level.startDriving();
    GlobalVariables::mGameState = c.state;
    rh::LogCapture log;
    if (c.director) {
      level.director().OnButtonClick(c.name);
    } else {
      LevelEnabler::Instance()->OnButtonClick(c.name);
    }
    // Read straight after the press with no frame between. That is why PauseButton is expected to
    // give Station: the hold comes first and Pause follows later.
    EXPECT_EQ(GlobalVariables::mGameState, c.after);
    // An empty string skips the log check. It does not demand that the log stays empty.
    if (*c.logLine) {
      EXPECT_TRUE(log.contains(c.logLine));
    }
  }
}

TEST(LevelButtonRoutes, FshareOpensTheStorePageAndMarksTheGameRated) {
  LevelTestScene level;
  level.startDriving();
  GlobalVariables::mGameState = State::LevelComplete;
  rh::LogCapture log;
  level.director().OnButtonClick("Fshare");
  EXPECT_EQ(level.world.prefs().getInt("RateUs"), 8);
  EXPECT_TRUE(log.containsPrefix("link: https://"));
  // The state is still LevelComplete, so the press reaches the second router in the same
  // situation. The single log line counted below is the director's.
  LevelEnabler::Instance()->OnButtonClick("Fshare");
  EXPECT_EQ(log.count("share clicked "), 1u) << "the set-up's router has no Fshare";
}

TEST(LevelButtonRoutes, LessonsGateTheDrivingButtons) {
  LevelTestScene level;
  level.startDriving();
  GamePlayManager& d = level.director();
  // The horn is enabled by hand so that only the lesson can be what holds it back.
  d.mb_HornEnabled = true;
  d.ChangeInstructionState(Ins::Accelration);
  // The unary plus turns each lambda into a plain function pointer. Without it the two would have
  // different types and the braced list could not be deduced.
  for (auto press : {+[](GamePlayManager& g) { g.OnButtonClick("Horn"); },
                     +[](GamePlayManager&) { LevelEnabler::Instance()->OnButtonClick("Horn"); }})
    press(d);
  EXPECT_EQ(d.mi_XPPoint, 0) << "the horn is held back during the accelerator lesson";
  d.OnButtonClick("PauseButton");
  EXPECT_EQ(GlobalVariables::mGameState, State::GamePlay) << "no pause while a lesson is up";
  d.OnButtonClick("Light");
  EXPECT_FALSE(d.isLightsOn);

  // The lesson chain: both routers step it; only the director's ends the tutorial.
  d.ChangeInstructionState(Ins::TimeForLevels);
  // The presses alternate between the routers along one chain: the set-up's router steps from
  // TimeForLevels to SpeedLimit, then the director from there to Speed.
  LevelEnabler::Instance()->OnButtonClick("InsOkButton");
  EXPECT_EQ(GlobalVariables::mInsState, Ins::SpeedLimit);
  d.OnButtonClick("InsOkButton");
  EXPECT_EQ(GlobalVariables::mInsState, Ins::Speed);
  d.ChangeInstructionState(Ins::Horn);
  LevelEnabler::Instance()->OnButtonClick("InsOkButton");
  // On the last lesson the set-up's press must not finish the tutorial. The director's press
  // below, in the same lesson, does.
  EXPECT_FALSE(d.isTutorialCompletePopUpShow);
  d.OnButtonClick("Horn");
  // 250 is the points for one horn press. The two presses during the accelerator lesson added
  // nothing, or the total would be higher.
  EXPECT_EQ(d.mi_XPPoint, 250) << "the horn lesson lets the horn through";
  d.OnButtonClick("InsOkButton");
  EXPECT_TRUE(d.isTutorialCompletePopUpShow);
  EXPECT_EQ(level.world.prefs().getInt("TutorialComplete"), 1);
  EXPECT_EQ(GlobalVariables::mInsState, Ins::NoInstruction);

  // With the tutorial-complete pop-up up only its own button counts, and only on the set-up's router.
  d.OnButtonClick("PauseButton");
  LevelEnabler::Instance()->OnButtonClick("PauseButton");
  d.OnButtonClick("tutorialContinue");
  EXPECT_TRUE(d.isTutorialCompletePopUpShow);
  EXPECT_EQ(GlobalVariables::mGameState, State::GamePlay);
  LevelEnabler::Instance()->OnButtonClick("tutorialContinue");
  EXPECT_FALSE(d.isTutorialCompletePopUpShow);
  // This is a second record beside TutorialComplete: that one is already stored when the lessons
  // end, before the pop-up is answered.
  EXPECT_EQ(level.world.prefs().getInt("Mirel_TutorialDone"), 1);

  // The camera lesson: the first press stays on it, the second moves on.
  d.ChangeInstructionState(Ins::CameraButton);
  // Sets the lesson to its first half by hand. The first press only moves this sub-state to
  // CameraDriverMode; the second leaves the lesson and puts the sub-state back to
  // CameraFreeHandMode.
  GlobalVariables::mInsSubState = Ins::CameraFreeHandMode;
  d.OnButtonClick("CameraButton");
  EXPECT_EQ(GlobalVariables::mInsSubState, Ins::CameraDriverMode);
  EXPECT_EQ(GlobalVariables::mInsState, Ins::CameraButton);
  d.OnButtonClick("CameraButton");
  EXPECT_EQ(GlobalVariables::mInsState, Ins::TimeForLevels);
  EXPECT_EQ(GlobalVariables::mInsSubState, Ins::CameraFreeHandMode);
}

TEST(LevelButtonRoutes, TheLightsButtonTwiceSwitchesTheLampsOffAgain) {
  LevelTestScene level;
  level.startDriving();
  // This goes through the scene's own button rather than calling a router. If one tap switched the
  // flag twice, the lamps would end up as they began and the first check would fail.
  level.tap("Light");
  EXPECT_TRUE(level.director().isLightsOn);
  level.tap("Light");
  EXPECT_FALSE(level.director().isLightsOn);
}

}  // namespace
