// The level's state machine without stations: the automatic start, the door
// buttons, pause with its hold, resume, retry, leaving, and the camera views.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Variables.h"
#include "play/GamePlayTrace.h"
#include "support/LevelTestScene.h"

namespace {

using testing_support::LevelOptions;
using testing_support::LevelTestScene;
using State = eGAME_STATE;
using Mode = e_CAMERA_MODE;

TEST(LevelLifecycle, TheAutomaticStartDrivesOneSecondAfterTheSceneStarts) {
  LevelTestScene level;
  // One frame is enough for the start to run. All the checks up to the next run() describe the
  // level before any door time has passed.
  level.frame();
  EXPECT_EQ(GlobalVariables::mGameState, State::InitialDelay) << "the camera's start puts the level in the fly-through";
  EXPECT_FALSE(level.canvasShown("HUD-Display"));
  EXPECT_FALSE(level.canvasShown("Catch-LeaveTrain"));
  EXPECT_FALSE(level.canvasShown("PausePopUp"));
  EXPECT_FALSE(level.cockpitShown());
  EXPECT_FALSE(level.object("Snow").activeSelf());
  EXPECT_FALSE(level.object("DoorOpen").activeSelf()) << "the door sequence hides the open button at once";
  // The countdown has its full 240 seconds loaded but stands still, so the fly-through costs the
  // player no time.
  EXPECT_FALSE(level.timer().isTimmerUpdate);
  EXPECT_EQ(GlobalVariables::iCurrentLevel, 7) << "from the level's data";
  EXPECT_FLOAT_EQ(level.timer().mf_LevelCompleteTimer, 240);
  EXPECT_EQ(level.director().requiredXP2, 850);

  // This and the next run put the change to driving in a narrow window. After about 0.86 s the
  // level still flies, and after about 1.06 s it has to be driving.
  level.run(0.86f);
  EXPECT_EQ(GlobalVariables::mGameState, State::InitialDelay) << "the fly-through runs until the doors have shut";
  level.run(0.2f);
  EXPECT_EQ(GlobalVariables::mGameState, State::GamePlay);
  EXPECT_EQ(GlobalVariables::mCameraMode, Mode::FreeHandView);
  EXPECT_TRUE(level.canvasShown("HUD-Display"));
  EXPECT_TRUE(level.canvasShown("GamePlayUICanvas"));
  EXPECT_FALSE(level.canvasShown("Catch-LeaveTrain"));
  EXPECT_FALSE(level.object("DoorClose").activeSelf());
  EXPECT_TRUE(level.cockpitShown());
  EXPECT_TRUE(level.timer().isTimmerUpdate) << "the countdown runs once driving starts";
}

TEST(LevelLifecycle, WithoutTheAutomaticStartTheDoorButtonsLeadFromTheFirstStationToDriving) {
  LevelTestScene level({.automaticStart = false});
  // Stops just short of the end of the fly-through at 3.5 s, so the tap below comes while the door
  // buttons must still be without effect.
  level.run(3.4f);
  EXPECT_EQ(GlobalVariables::mGameState, State::InitialDelay);
  level.tap("DoorOpen");
  EXPECT_EQ(GlobalVariables::mGameState, State::InitialDelay) << "the doors wait for the first station";

  level.run(0.3f);  // the fly-through ends at 3.5 s
  // The early tap was dropped, not kept for later: the level waits at the first station and needs
  // a new press. ASSERT is used because nothing further down makes sense in another state.
  ASSERT_EQ(GlobalVariables::mGameState, State::StartStation);
  EXPECT_TRUE(level.canvasShown("Catch-LeaveTrain"));
  EXPECT_EQ(GlobalVariables::mCameraMode, Mode::FreeDoorView);

  // The door buttons are found through the door handler, which this level
  // lacks; the director still runs the sequence.
  level.tap("DoorOpen");
  EXPECT_TRUE(level.canvasShown("HUD-Display"));
  // Waits long enough to show that opening the doors sets off no start of its own, however long
  // the train stands.
  level.run(3.1f);
  EXPECT_EQ(GlobalVariables::mGameState, State::StartStation) << "opening the doors does not start the train";
  level.tap("DoorClose");
  // The same window as for the automatic start: still at the station 0.9 s after closing, driving
  // by 1.1 s.
  level.run(0.9f);
  EXPECT_EQ(GlobalVariables::mGameState, State::StartStation);
  level.run(0.2f);
  EXPECT_EQ(GlobalVariables::mGameState, State::GamePlay);
  EXPECT_FALSE(level.canvasShown("Catch-LeaveTrain"));
}

TEST(LevelLifecycle, PauseHoldsInStationForPointEightSecondsThenFreezesAndResumeLetsGo) {
  LevelTestScene level;
  level.startDriving();
  level.tap("PauseButton");
  EXPECT_EQ(GlobalVariables::mGameState, State::Station);
  // Time still runs at normal speed during the hold, although the pop-up is already up. The freeze
  // comes only with the change to Pause.
  EXPECT_FLOAT_EQ(level.world.timeScale(), 1.f);
  EXPECT_TRUE(level.canvasShown("PausePopUp"));
  EXPECT_FALSE(level.canvasShown("GamePlayUICanvas"));

  // Two presses with different risks: Resume could end the pause before it has begun, and
  // PauseButton could start a second hold.
  level.tap("Resume");
  level.tap("PauseButton");
  EXPECT_EQ(GlobalVariables::mGameState, State::Station) << "buttons are ignored during the hold";

  level.run(0.7f);
  EXPECT_EQ(GlobalVariables::mGameState, State::Station);
  // 0.7 and 0.12 make 0.82 s, just past the 0.8 s hold.
  level.run(0.12f);
  EXPECT_EQ(GlobalVariables::mGameState, State::Pause);
  EXPECT_FLOAT_EQ(level.world.timeScale(), 0.f);

  level.run(5);
  EXPECT_EQ(GlobalVariables::mGameState, State::Pause) << "frozen time holds the pause";

  level.tap("Resume");
  EXPECT_EQ(GlobalVariables::mGameState, State::GamePlay);
  EXPECT_FLOAT_EQ(level.world.timeScale(), 1.f);
  EXPECT_FALSE(level.canvasShown("PausePopUp"));
  EXPECT_TRUE(level.canvasShown("GamePlayUICanvas"));
  // A second is longer than the hold, so a delayed pause left over from it would strike within
  // this run.
  level.run(1);
  EXPECT_EQ(GlobalVariables::mGameState, State::GamePlay) << "nothing left over lands later";
}

TEST(LevelLifecycle, RetryFromThePauseReloadsTheLevelAtNormalSpeed) {
  LevelTestScene level;
  level.startDriving();
  // A handle, not an address: the new level's director may reuse the old one's memory.
  const rh::Ref<GamePlayManager> before(&level.director());
  level.tap("PauseButton");
  // Longer than the 0.8 s hold, so the level is in Pause, where the pop-up's buttons count.
  level.run(1);
  ASSERT_EQ(GlobalVariables::mGameState, State::Pause);
  level.tap("Retry");
  // The reload is looked for only after this frame, not straight after the tap.
  level.frame();
  EXPECT_FALSE(before) << "the old level is gone";
  EXPECT_NE(GamePlayManager::Instance(), nullptr) << "a new level";
  // The pause had left the time scale at 0. Were it carried into the new level, the fly-through
  // would stand still and driving would never start.
  EXPECT_FLOAT_EQ(level.world.timeScale(), 1.f);
  EXPECT_EQ(GlobalVariables::mGameState, State::InitialDelay);
  level.startDriving();
  EXPECT_EQ(GlobalVariables::mGameState, State::GamePlay);
}

TEST(LevelLifecycle, TheFailedPopUpsOwnRetryButtonRetriesOnceTheLevelHasFailed) {
  LevelTestScene level;
  level.startDriving();
  // Looked up under its own pop-up because the pause pop-up has a button called Retry as well, and
  // a search by name alone could find that one.
  rh::GameObject& retry = level.object("LevelFailed").transform().find("Retry")->gameObject();
  const rh::Ref<GamePlayManager> before(&level.director());
  level.tap(retry);
  level.frame();
  EXPECT_EQ(GamePlayManager::Instance(), before.get()) << "not while driving";
  // The state is set by hand, without the failure sequence, so the state is the only thing that
  // differs between the two taps.
  GlobalVariables::mGameState = State::LevelFailed;
  level.tap(retry);
  level.frame();
  EXPECT_FALSE(before);
  EXPECT_NE(GamePlayManager::Instance(), nullptr);
}

TEST(LevelLifecycle, LeavingForAMenuThatIsNotThereKeepsTheLevelPaused) {
  LevelTestScene level;
  level.startDriving();
  level.tap("PauseButton");
  level.run(1);
  // The capture starts after the pause, so the lines checked below come from the Home press.
  rh::LogCapture log;
  level.tap("Home");
  level.frame();
  EXPECT_TRUE(log.contains("OnHomeClick"));
  EXPECT_TRUE(log.containsPrefix("GamePlayManager: there is no scene 'GameUI'"));
  // A failed change of scene must not undo the pause. If the state or the time scale were reset
  // before the load was known to work, the train would drive on behind the pop-up.
  EXPECT_EQ(GlobalVariables::mGameState, State::Pause);
  EXPECT_FLOAT_EQ(level.world.timeScale(), 0.f);
  EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "MenuScene");
}

TEST(LevelLifecycle, TheCameraButtonTogglesTheFreeAndCabViewsExceptInsideAStaticCamera) {
  LevelTestScene level;
  level.startDriving();
  struct Step {
    const char* action;
    Mode mode;
    bool cockpit;
  };
  // The steps run in order on one level and each starts from the view the last one left, with
  // FreeHandView before the first. Leaving the static camera goes to FreeHandView, not back to the
  // cab view that was on before it. A new row in the middle changes what the later rows start
  // from.
  const Step steps[] = {
      {"tap", Mode::FrontView, true},
      {"tap", Mode::FreeHandView, false},
      {"tap", Mode::FrontView, true},
      {"enter static", Mode::DriverView, true},
      {"tap", Mode::DriverView, true},
      {"exit static", Mode::FreeHandView, false},
      {"tap", Mode::FrontView, true},
      {"tunnel in", Mode::FrontView, true},
      {"tap", Mode::FreeHandView, false},
      {"tunnel out", Mode::FreeHandView, false},
  };
  for (const Step& s : steps) {
    const std::string a = s.action;
    if (a == "tap")
      level.tap("CameraButton");
    else if (a == "enter static")
      level.director().OnStaticCameraEntry(Mode::DriverView, nullptr);
    else if (a == "exit static")
      level.director().OnStaticCameraExit();
    else
      level.director().OnTunnelEnterTrain(a == "tunnel in");
    EXPECT_EQ(GlobalVariables::mCameraMode, s.mode) << a;
    // The cockpit is checked apart from the mode because the two are not the same thing: it shows
    // in both FrontView and DriverView.
    EXPECT_EQ(level.cockpitShown(), s.cockpit) << a;
  }
  EXPECT_EQ(level.director().iCameraCurrentView, 0) << "the tunnel turns the cab view on without changing the view number";
}

TEST(LevelLifecycle, SetCameraBasedOnTagChoosesTheViewByNumber) {
  LevelTestScene level;
  level.startDriving();
  struct Case {
    int tag;
    Mode mode;
  };
  // 4 comes first so that 0 has a view to change from, since driving already starts in
  // FreeHandView. 7 has no view of its own and ends in CrashView like 10.
  for (const Case& c : {Case{4, Mode::StationView}, Case{0, Mode::FreeHandView}, Case{2, Mode::FrontView},
                        Case{3, Mode::TrainFullView}, Case{10, Mode::CrashView}, Case{7, Mode::CrashView}}) {
    level.director().SetCameraBasedOnTag(c.tag);
    EXPECT_EQ(GlobalVariables::mCameraMode, c.mode) << c.tag;
    // The number is stored as given, even one such as 7 that has no view of its own.
    EXPECT_EQ(level.director().iCameraCurrentView, c.tag);
  }
}

TEST(LevelLifecycle, TheLightsButtonSwitchesTheLampsOnlyWhileDriving) {
  LevelTestScene level;
  level.frame();
  // at() throws if the train has no lamps, so the test cannot pass on an empty list. The reference
  // stays good because the level is not reloaded here.
  rh::Light& lamp = *level.train()._TrainLights.at(0).get();
  EXPECT_FALSE(lamp.enabled()) << "the lamps start off";
  level.tap("Light");
  EXPECT_FALSE(lamp.enabled()) << "not before driving";
  level.startDriving();
  level.tap("Light");
  EXPECT_TRUE(lamp.enabled());
  level.tap("Light");
  EXPECT_FALSE(lamp.enabled());
}

TEST(LevelLifecycle, TheTraceReadsTheLevelsFiguresAndNullWithoutALevel) {
  registerGamePlayVariables();
  const rh::Variables& vars = rh::Variables::global();
  const char* names[] = {"m_fTrainSpeed", "f_DiffInSpeed",        "mb_IsBreak", "TrainDirection",
                         "ReverseDone",   "m_iSpeedLimiterValue", "SpeedText",  "mi_XPPoint"};
  {
    // The empty world lives only in this block and is gone before the test level is made. The
    // names are already registered, so they must read as null and not fail when there is no
    // director.
    rh::World empty;
    for (const char* n : names) EXPECT_TRUE(vars.get(n).is_null()) << n;
  }
  LevelTestScene level;
  level.startDriving();
  level.setWheelSpeed(10);
  level.frame(2);
  // The displayed speed is twice the wheel speed set above: 10 becomes 20. The label next to it
  // has to show the same figure as text.
  EXPECT_EQ(vars.get("m_fTrainSpeed"), 20);
  EXPECT_EQ(vars.get("SpeedText"), "20");
  EXPECT_EQ(vars.get("m_iSpeedLimiterValue"), 60);
  EXPECT_EQ(vars.get("TrainDirection"), 1);
  EXPECT_EQ(vars.get("mb_IsBreak"), false);
}

TEST(LevelLifecycle, ACopiedDirectorHoldsTheCopysObjects) {
  testing_support::resetGlobals();
  rh::World world;
  rh::GameObject& level = world.createObject("Level");
  level.setActive(false);  // a template: it never starts
  // The fields set below cover both kinds of link: to objects, such as SnowEffect and
  // _currentTraget, and to components, such as the slider, the label and the level data. Each kind
  // has to be redirected when the level is copied.
  GamePlayManager& d = level.addComponent<GamePlayManager>();
  auto child = [&](const char* name) -> rh::GameObject& { return world.createObject(name, &level.transform()); };
  d.SnowEffect = &child("Snow");
  d._gAccelSlider = &child("Accelerometer").addComponent<rh::Slider>();
  d._gSpeed = &child("SpeedText").addComponent<rh::Text>();
  d._Pause = &child("PausePopUp").addComponent<ButtonAnims>();
  d._scrLevelData = &child("LevelData").addComponent<LevelData>();
  d._currentTraget = &child("Platform");
  const GamePlayManager& copy = *world.instantiate(level).getComponent<GamePlayManager>();
  const rh::Transform& root = copy.gameObject().transform();
  // A link counts as the copy's own if it is set, is not the template itself and hangs directly
  // under the copy's root. One left pointing at the template's child has the template as its
  // parent and fails.
  auto inCopy = [&](const rh::GameObject* o) { return o && o != &level && o->transform().parent() == &root; };
  EXPECT_TRUE(inCopy(copy.SnowEffect.get()));
  EXPECT_TRUE(inCopy(&copy._gAccelSlider->gameObject()));
  EXPECT_TRUE(inCopy(&copy._gSpeed->gameObject()));
  EXPECT_TRUE(inCopy(&copy._Pause->gameObject()));
  EXPECT_TRUE(inCopy(&copy._scrLevelData->gameObject()));
  EXPECT_TRUE(inCopy(copy._currentTraget.get()));
}

TEST(LevelLifecycle, ALevelMissingItsInterfaceSaysWhatIsMissingAndRunsOn) {
  testing_support::resetGlobals();
  rh::World world;
  world.createObject("Level").addComponent<GamePlayManager>();
  // The object is there by name but lacks the label, so the message has to say that the component
  // is missing and not the object.
  world.createObject("SpeedText").addComponent<rh::RectTransform>();  // no label on it
  rh::LogCapture log;
  world.tick(0.02f);
  ASSERT_TRUE(log.containsPrefix("GamePlayManager: the level has no "));
  std::string line;
  // Keeps the last matching line. The names are then looked for in that one line, so the level has
  // to report everything missing together.
  for (const std::string& t : log.texts())
    if (t.rfind("GamePlayManager: the level has no ", 0) == 0) line = t;
  for (const char* name : {"Accelerometer", "PausePopUp", "LevelData", "SpeedText's component"})
    EXPECT_NE(line.find(name), std::string::npos) << name;
  GamePlayManager& d = *GamePlayManager::Instance();
  d.EnablePausePopUp();
  // 50 ticks of 0.02 s make one second, enough to get past the 0.8 s hold.
  for (int i = 0; i < 50; ++i) world.tick(0.02f);
  EXPECT_EQ(GlobalVariables::mGameState, State::Pause);
  // The pause has to be closed before the door sequence is tried, because with time frozen the
  // ticks below would not carry it forward.
  d.ClosePausePopUp();
  // These calls touch labels, cameras and doors that this level does not have. Getting past them
  // without a crash is the check itself.
  d.SetWarningText("x", {1, 1, 1, 1}, 0);
  d.OnChangeCameraButtonClick();
  d.doorclose();
  // Two seconds, about twice what the doors need before driving starts.
  for (int i = 0; i < 100; ++i) world.tick(0.02f);
  EXPECT_EQ(GlobalVariables::mGameState, State::GamePlay) << "the door sequence still starts driving";
}

}  // namespace
