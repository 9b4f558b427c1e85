// The countdown: its label, the blink of its last five seconds, time running
// only while driving, and the failure when it runs out; the elapsed-time label.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "play/TimerForLevels.h"
#include "support/LevelTestScene.h"

namespace {

using testing_support::LevelOptions;
using testing_support::LevelTestScene;
using State = eGAME_STATE;

TEST(LevelTimer, TheLabelRoundsUpToTheWholeSecond) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Rounding up comes before the split into minutes, so 89.2 counts as 90 and 59.01 carries over
  // to 01:00. A time below zero shows as zero, and the minutes run on past 59: 3600 seconds is
  // 60:00, with no hours.
  for (const Case& c : {Case{90, "01:30"}, Case{89.2f, "01:30"}, Case{0.4f, "00:01"}, Case{0, "00:00"},
                        Case{59.01f, "01:00"}, Case{-0.3f, "00:00"}, Case{3600, "60:00"}})
    EXPECT_EQ(GameTimerHandler::Format(c.seconds), c.text) << c.seconds;
  struct Elapsed {
    float seconds;
    const char* text;
  };
  // Here the rounding up does not carry into the minutes, unlike the countdown's: 59.5 keeps
  // minute 0 and shows 60 seconds, and 60 itself is the first to show minute 1.
  for (const Elapsed& c : {Elapsed{59.5f, "Time - 00 : 60"}, Elapsed{60, "Time - 01 : 00"}, Elapsed{0.2f, "Time - 00 : 01"}})
    EXPECT_EQ(TimerForLevels::Format(c.seconds), c.text) << c.seconds;
}

TEST(LevelTimer, CountsDownOnlyWhileDrivingAndNotWhilePaused) {
  LevelTestScene level;
  level.frame();
  EXPECT_EQ(level.text("Timer"), "04:00") << "the level's time is shown from the start";
  level.run(0.9f);
  EXPECT_FLOAT_EQ(level.timer().mf_LevelCompleteTimer, 240) << "no time passes before driving starts";
  // Driving starts somewhere between 0.9 and 1.2 seconds, so part of this run already counts down
  // and the value read below is a little under 240.
  level.run(0.3f);
  ASSERT_EQ(GlobalVariables::mGameState, State::GamePlay);
  const float driving = level.timer().mf_LevelCompleteTimer;
  EXPECT_LT(driving, 240.f);
  level.run(10);
  EXPECT_NEAR(level.timer().mf_LevelCompleteTimer, driving - 10, 0.01f);
  EXPECT_EQ(level.text("Timer"), GameTimerHandler::Format(driving - 10));

  level.tap("PauseButton");
  // The pause gets a second to take hold before the time is read; reading it straight after the
  // tap could include time still running.
  level.run(1);
  ASSERT_EQ(GlobalVariables::mGameState, State::Pause);
  const float paused = level.timer().mf_LevelCompleteTimer;
  level.run(5);
  EXPECT_FLOAT_EQ(level.timer().mf_LevelCompleteTimer, paused) << "a paused game loses no time";
  level.tap("Resume");
  level.run(1);
  EXPECT_NEAR(level.timer().mf_LevelCompleteTimer, paused - 1, 0.05f);
}

TEST(LevelTimer, TheLastFiveSecondsBlinkOnceASecondStartingWithTheAlertColour) {
  LevelTestScene level;
  level.startDriving();
  GameTimerHandler& timer = level.timer();
  rh::Text& label = *level.object("Timer").getComponent<rh::Text>();
  // Just far enough above five that one frame stays over the threshold and the next one crosses
  // it.
  timer.UpdateTime(5.03f);
  level.frame();  // 5.01 left
  EXPECT_FALSE(timer.isColorChange);
  EXPECT_EQ(label.color(), timer.BaseColor);
  level.frame();  // 4.99 left: the first blink step comes at once
  EXPECT_TRUE(timer.isColorChange);
  EXPECT_EQ(label.color(), timer.AlertColor);
  // The steps are a second apart, counted from the first one: 0.96 s after it the alert colour
  // still holds, 1.02 s after it the base colour is on, and 2.06 s after it the alert colour is
  // back.
  level.run(0.96f);
  EXPECT_EQ(label.color(), timer.AlertColor);
  level.run(0.06f);
  EXPECT_EQ(label.color(), timer.BaseColor);
  level.run(1.04f);
  EXPECT_EQ(label.color(), timer.AlertColor);

  // Time given back above five seconds: the base colour every frame.
  timer.UpdateTime(30);
  level.frame();
  EXPECT_EQ(label.color(), timer.BaseColor);
}

TEST(LevelTimer, RunningOutFailsTheLevelOnceAndTheCountdownStays) {
  // Zero covers a level that has no time from the outset: it still gets as far as driving and
  // fails there.
  for (int seconds : {0, 3}) {
    LevelTestScene level({.levelSeconds = seconds});
    rh::LogCapture log;
    level.startDriving();
    level.run(static_cast<float>(seconds) + 0.1f);
    EXPECT_EQ(GlobalVariables::mGameState, State::LevelFailed) << seconds;
    EXPECT_FALSE(level.timer().isTimmerUpdate);
    EXPECT_EQ(level.text("Timer"), "00:00");
    EXPECT_EQ(log.count(" show fail LevelFailed"), 1u) << seconds;
    level.run(1);
    EXPECT_EQ(log.count(" show fail LevelFailed"), 1u) << "the countdown fails the level once";
  }
}

TEST(LevelTimer, TheElapsedLabelCountsOnlyWhileDriving) {
  LevelTestScene level;
  rh::GameObject& o = level.world.createObject("Elapsed");
  auto& label = o.addComponent<rh::Text>();
  o.addComponent<TimerForLevels>()._text = &label;
  level.run(1.0f);
  EXPECT_TRUE(label.text.empty());
  // About 3.1 seconds have passed in all, the first one or so before driving, so the value is
  // slightly over 2 and rounds up to 3.
  level.run(2.1f);
  EXPECT_EQ(label.text, "Time - 00 : 03") << "the seconds are rounded up";
  EXPECT_NEAR(o.getComponent<TimerForLevels>()->mf_TimerVal, 2.0f, 0.15f);
}

}  // namespace
