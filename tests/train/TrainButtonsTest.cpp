// The brake, reverse and horn buttons, the wheels' drag, and the spawning of
// the chosen train.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "support/LevelTestScene.h"

namespace {

using testing_support::LevelOptions;
using testing_support::LevelTestScene;
using State = eGAME_STATE;
using Ins = e_INSTRUCTION_STATE;

// Each case sets the throttle to 0.6, presses and releases once, and checks both moments. The
// press brakes if the level is being driven and the lesson is either none or the brake lesson
// itself. A refused press must leave slider, sound and lesson untouched.
TEST(BrakeButton, BrakesWhileHeldOnlyWhileDrivingAndOnlyInItsOwnLesson) {
  struct Case {
    const char* name;
    bool driving;
    Ins lesson;
    bool brakes;
    // An accepted press writes -1 in plain driving but 0 in the brake lesson; a refused one leaves
    // the 0.6 already read from the slider.
    float throttle;  // right after the press
    Ins lessonAfter;
  };
  for (const Case& c : {Case{"driving", true, Ins::NoInstruction, true, -1.f, Ins::NoInstruction},
                        Case{"before driving", false, Ins::NoInstruction, false, 0.6f, Ins::NoInstruction},
                        Case{"another lesson", true, Ins::Speed, false, 0.6f, Ins::Speed},
                        Case{"the brake lesson", true, Ins::Break, true, 0.f, Ins::Horn}}) {
    LevelTestScene level({.sounds = true});
    if (c.driving)
      level.startDriving();
    else
      level.frame();
    GamePlayManager& d = level.director();
    level.accelerator().setValue(0.6f);
    // The director has to read the slider before the press, or a refused press would have no 0.6
    // to keep.
    level.frame();
    d.ChangeInstructionState(c.lesson);
    level.press("Brake");
    EXPECT_EQ(d.mb_IsBreak, c.brakes) << c.name;
    EXPECT_FLOAT_EQ(d.f_DiffInSpeed, c.throttle) << c.name;
    EXPECT_FLOAT_EQ(level.accelerator().value(), c.brakes ? 0.f : 0.6f) << c.name;
    EXPECT_EQ(SoundController::Instance()->_BreakSource->isPlaying(), c.brakes) << c.name;
    EXPECT_EQ(GlobalVariables::mInsState, c.lessonAfter) << c.name;
    // The next read of the slider replaces the brake's throttle before the train reads it.
    level.frame();
    // The accepted press has put the slider back to 0, so the -1 lasts until this frame reads 0
    // over it, while the brake itself stays on.
    EXPECT_FLOAT_EQ(d.f_DiffInSpeed, c.brakes ? 0.f : 0.6f) << c.name;
    EXPECT_EQ(d.mb_IsBreak, c.brakes) << c.name;
    level.release("Brake");
    EXPECT_FALSE(d.mb_IsBreak) << c.name;
    EXPECT_FALSE(SoundController::Instance()->_BreakSource->isPlaying()) << c.name;
  }
}

TEST(ReverseButton, FlipsTheDirectionOnlyWhileTheCountdownRuns) {
  LevelTestScene level;
  level.frame();
  // Setting the state by hand skips the countdown, which shows that the GamePlay state alone is
  // not enough for the button to work.
  GlobalVariables::mGameState = State::GamePlay;  // driving, but the countdown has not started
  rh::LogCapture log;
  level.press("Reverse");
  EXPECT_TRUE(log.contains("reverse dont work"));
  EXPECT_EQ(LevelEnabler::TrainDirection, 1);
  EXPECT_FALSE(level.director().mb_IsBreak);
}

// The two directions end their braking differently. Into reverse, the brake follows the finger;
// back to forward, a timed pulse of half a second holds it.
TEST(ReverseButton, IntoReverseBrakesWhileHeldBackToForwardBrakesForHalfASecond) {
  LevelTestScene level;
  level.startDriving();
  GamePlayManager& d = level.director();
  rh::Image& sprite = *level.object("Reverse").getComponent<rh::Image>();
  rh::GameObject& marker = level.object("ReverseMarker");
  EXPECT_EQ(sprite.sprite, "reverse_off");
  level.accelerator().setValue(0.8f);
  level.frame();

  rh::LogCapture log;
  level.press("Reverse");
  EXPECT_EQ(LevelEnabler::TrainDirection, -1);
  EXPECT_FALSE(LevelEnabler::ReverseDone);
  EXPECT_TRUE(d.mb_IsBreak);
  EXPECT_FLOAT_EQ(level.accelerator().value(), 0);
  EXPECT_EQ(sprite.sprite, "reverse_on");
  EXPECT_TRUE(marker.activeSelf());
  EXPECT_TRUE(log.contains("train direction : -1"));
  // One second is longer than the half-second pulse, so a brake still on here is held by the
  // finger and not by a timer.
  level.run(1);
  EXPECT_TRUE(d.mb_IsBreak) << "held";
  level.release("Reverse");
  EXPECT_FALSE(d.mb_IsBreak);

  // Press and release come with no frame between them, so the brake that is still on afterwards
  // can come from the pulse alone.
  level.press("Reverse");
  level.release("Reverse");
  EXPECT_EQ(LevelEnabler::TrainDirection, 1);
  EXPECT_TRUE(log.contains("train direction : 1"));
  EXPECT_TRUE(d.mb_IsBreak) << "the pulse outlasts the finger";
  EXPECT_EQ(sprite.sprite, "reverse_off");
  EXPECT_FALSE(marker.activeSelf());
  level.run(0.3f);
  // This tap falls 0.3 s into the pulse. It must neither end the pulse early nor start it again: a
  // restart would last until about 0.8 s, but the brake has to be off at 0.6 s.
  level.press("Brake");
  level.release("Brake");
  EXPECT_TRUE(d.mb_IsBreak) << "releasing the brake during the pulse does not end it";
  level.run(0.3f);
  EXPECT_FALSE(d.mb_IsBreak);
  EXPECT_FALSE(TrainBreakScript::waitForbreak);
}

TEST(HornButton, SoundsWhileHeldAndPaysOnceAcrossAZone) {
  LevelTestScene level({.sounds = true});
  level.startDriving();
  GamePlayManager& d = level.director();
  rh::AudioSource& horn = *SoundController::Instance()->_HornSource.get();
  level.press("Horn");
  EXPECT_TRUE(horn.isPlaying());
  level.frame(5);
  EXPECT_EQ(d.mi_XPPoint, 0) << "no zone, no bonus";
  // The zone is opened and closed by hand around 20 frames of a held horn. The bonus must come to
  // 250 for the whole zone, not 250 for each frame.
  d.OnResetHornBool(true);
  level.frame(20);
  d.OnResetHornBool(false);
  EXPECT_EQ(d.mi_XPPoint, 250);
  level.release("Horn");
  EXPECT_FALSE(horn.isPlaying());
}

TEST(TrainWheels, TheDragHoldsTheTrainOutsideDrivingAndEasesTowardThreeWhileBraking) {
  LevelTestScene level;
  level.frame();
  rh::Rigidbody& wheel = level.wheel(0);
  EXPECT_FLOAT_EQ(wheel.maxAngularVelocity(), 60) << "the train's cap";
  EXPECT_FLOAT_EQ(wheel.drag(), 50) << "held through the fly-through";
  level.startDriving();
  EXPECT_FLOAT_EQ(wheel.drag(), 0);

  // The flag is set directly, so the wheel's drag is tested without the button's effect on the
  // slider.
  level.director().mb_IsBreak = true;
  float drag = wheel.drag();
  for (int i = 0; i < 3; ++i) {
    level.frame();
    // Each frame closes a share of kFrame * 0.5 of the gap to 3, so from 0 the first step is 1.5 *
    // kFrame. Starting from the drag last read keeps rounding from adding up over the frames.
    const float expected = drag + (3 - drag) * LevelTestScene::kFrame * 0.5f;
    EXPECT_NEAR(wheel.drag(), expected, 1e-5f);
    drag = wheel.drag();
  }
  // After ten seconds the gap has shrunk to roughly 3 * e^-5, about 0.02, so the drag is near 2.98
  // and still short of 3.
  level.run(10);
  EXPECT_GT(wheel.drag(), 2.f);
  EXPECT_LT(wheel.drag(), 3.f);
  level.director().mb_IsBreak = false;
  level.frame();
  EXPECT_FLOAT_EQ(wheel.drag(), 0) << "at once";

  struct Case {
    State state;
    float drag;
  };
  // The brake is off here, so 50 and 0 come from the state alone: a pause or an instruction leaves
  // the wheels free.
  for (const Case& c : {Case{State::Station, 50}, Case{State::Pause, 0}, Case{State::LevelFailed, 50},
                        Case{State::Instruction, 0}, Case{State::LevelComplete, 50}}) {
    GlobalVariables::mGameState = c.state;
    level.frame();
    EXPECT_FLOAT_EQ(wheel.drag(), c.drag) << enumName(c.state);
  }

  // The state is still LevelComplete, which gives 50 with a director, so 0.1 must come from the
  // director's absence.
  level.world.destroy(level.object("Level"));
  level.frame();
  EXPECT_FLOAT_EQ(wheel.drag(), 0.1f) << "no level director";
}

TEST(TrainManager, CopiesTheChosenTrainToTheStartAndSwitchesOnTheCamera) {
  // The capture has to exist before the scene, because the train is spawned and its index logged
  // while the scene is being built.
  rh::LogCapture log;
  LevelTestScene level;
  EXPECT_TRUE(log.contains("Train Index :0"));
  TrainManager& trains = *TrainManager::Instance();
  rh::GameObject* train = trains._CurrentTrainObject.get();
  ASSERT_NE(train, nullptr);
  EXPECT_TRUE(train->activeInHierarchy());
  EXPECT_EQ(train->transform().position(), rh::Vec3(0, 0, 50));
  EXPECT_TRUE(trains._smoothFollow->enabled());
  EXPECT_EQ(&TrainMovementScript::Instance()->gameObject(), train);
  level.frame();
  EXPECT_TRUE(level.director().Cockpit->transform().isChildOf(train->transform())) << "the copy's cab, not the template's";

  GlobalVariables::i_CurrentTrainSelected = 3;
  trains.RequestToInstantiateTrain();
  EXPECT_TRUE(log.containsPrefix("TrainManager: the level has no train 3"));
  // The selection is a global that outlives this scene, so it goes back to the first train for
  // whatever runs next.
  GlobalVariables::i_CurrentTrainSelected = 0;
}

}  // namespace
