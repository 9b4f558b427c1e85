// The driver's side of the director: throttle from the accelerator, the speed
// read-out, the engine sound by speed band, floating messages, and the horn
// and signal XP rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "support/LevelTestScene.h"

namespace {

using testing_support::LevelOptions;
using testing_support::LevelTestScene;

// The clip depends on the speed and on what played before: 1 to 49 is the slow band, 50 and more
// the fast one, and 0 brings the idle sound only if the slow one has started since the last idle.
TEST(DrivingInput, TheEngineSoundFollowsTheSpeedBands) {
  LevelTestScene level({.sounds = true});
  level.frame();
  SoundController& sounds = *SoundController::Instance();
  rh::AudioSource& source = *sounds._TrainSource.get();
  struct Step {
    float speed;
    const rh::AudioClipRef* clip;  // now on the running-sound source
    bool started;                  // this step started it
  };
  const rh::AudioClipRef none;
  const std::vector<Step> steps = {
      {0, &none, false},               // a fresh level stands silent: no idle before the slow sound
      {1, &sounds.TrainSlow, true},
      {30, &sounds.TrainSlow, false},  // same band, nothing new
      {49, &sounds.TrainSlow, false},
      {50, &sounds.TrainSpeed, true},
      {120, &sounds.TrainSpeed, false},
      {49, &sounds.TrainSlow, true},
      {0, &sounds.Trainidle, true},
      {0, &sounds.Trainidle, false},
      {50, &sounds.TrainSpeed, true},
      {0, &sounds.TrainSpeed, false},  // no slow sound since the last idle: no idle
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    // Stopped by hand before each step, so that isPlaying() afterwards tells whether this very
    // step started a clip. The clip itself stays set, which is why steps that start nothing still
    // expect the previous one.
    source.stop();
    level.train().m_fTrainSpeed = s.speed;
    level.director().UpdatedSpeed();
    EXPECT_EQ(source.clip(), *s.clip) << "step " << i << " speed " << s.speed;
    EXPECT_EQ(source.isPlaying(), s.started) << "step " << i << " speed " << s.speed;
  }
}

TEST(DrivingInput, TheReadOutShowsTheSpeedWithRInReverseAndTurnsRedAboveTheLimit) {
  LevelTestScene level;
  level.frame();
  GamePlayManager& d = level.director();
  TrainMovementScript& t = level.train();
  // The cases below sit around a limit of 60: exactly 60 is still normal, 61 is a warning.
  ASSERT_EQ(t.m_iSpeedLimiterValue, 60);
  EXPECT_EQ(level.text("MaxSpeedText"), "60");
  struct Case {
    int direction;
    float speed;
    const char* text;
    bool warning;
    bool reverseDone;
  };
  for (const Case& c : {Case{1, 0, "0", false, false}, Case{1, 60, "60", false, false}, Case{1, 61, "61", true, false},
                        Case{-1, 12, "R12", false, false}, Case{-1, 0, "R0", false, true},
                        Case{-1, 75, "R75", true, false}}) {
    LevelEnabler::TrainDirection = c.direction;
    // Shared by all the cases, so it is reset before each one. Only reverse at speed 0 sets it:
    // "R12" and "R75" leave it false.
    LevelEnabler::ReverseDone = false;
    t.m_fTrainSpeed = c.speed;
    d.UpdatedSpeed();
    EXPECT_EQ(level.text("SpeedText"), c.text);
    const rh::Color colour = level.object("SpeedText").getComponent<rh::Text>()->color();
    EXPECT_EQ(colour, c.warning ? d._cColorForWaringText : d._cColorForNormalText) << c.text;
    EXPECT_EQ(LevelEnabler::ReverseDone, c.reverseDone) << c.text;
  }
  t.ResetSpeedLimiterValues(40);
  EXPECT_EQ(level.text("MaxSpeedText"), "40");
}

TEST(DrivingInput, TheThrottleIsTheAcceleratorExceptBelowZeroInReverseAndOutsideItsLesson) {
  LevelTestScene level;
  level.startDriving();
  GamePlayManager& d = level.director();
  level.accelerator().minValue = -1;  // lets a test push it below 0
  struct Case {
    int direction;
    e_INSTRUCTION_STATE lesson;
    float slider;
    float throttle;
  };
  using Ins = e_INSTRUCTION_STATE;
  for (const Case& c : {Case{1, Ins::NoInstruction, 0.7f, 0.7f}, Case{-1, Ins::NoInstruction, 0.3f, 0.3f},
                        Case{-1, Ins::NoInstruction, -0.2f, 0.f}, Case{1, Ins::NoInstruction, -0.2f, -0.2f},
                        Case{1, Ins::Horn, 0.9f, 0.25f}, Case{1, Ins::Accelration, 0.4f, 0.4f}}) {
    LevelEnabler::TrainDirection = c.direction;
    d.ChangeInstructionState(c.lesson);
    // A marker that shows whether the frame wrote the throttle. In the horn lesson the lever at
    // 0.9 is ignored and 0.25 remains; in the other cases it is overwritten, with -0.2 becoming 0
    // in reverse but staying -0.2 forwards.
    d.f_DiffInSpeed = 0.25f;
    level.accelerator().setValue(c.slider);
    level.frame();
    EXPECT_FLOAT_EQ(d.f_DiffInSpeed, c.throttle) << c.slider << " in direction " << c.direction;
  }
  // The accelerator lesson passes once the lever is past half.
  d.ChangeInstructionState(Ins::Accelration);
  // Exactly half is not enough: 0.5 stays in the lesson and 0.51 moves on to Break.
  level.accelerator().setValue(0.5f);
  level.frame();
  EXPECT_EQ(GlobalVariables::mInsState, Ins::Accelration);
  level.accelerator().setValue(0.51f);
  level.frame();
  EXPECT_EQ(GlobalVariables::mInsState, Ins::Break);
}

// A horn in an armed zone scores 250 and disarms it, so a second horn scores nothing and leaving
// costs nothing. Leaving a zone still armed, or passing a red signal, costs 100 but stops at 0: 60
// becomes 0, not -40.
TEST(DrivingInput, HornAndSignalRulesScoreXPWithAMessage) {
  struct Case {
    const char* name;
    int xp;
    std::vector<std::string> events;
    int xpAfter;
    std::string message;
    rh::Color colour;
    bool armed = false;  // a zone still armed at the end
  };
  const rh::Color white{1, 1, 1, 1}, red{1, 0, 0, 1};
  const std::vector<Case> cases = {
      {"horn before the zone", 0, {"horn", "enter"}, 0, "", white, true},
      {"horn in the zone", 0, {"enter", "horn"}, 250, "250XP", white},
      {"horn twice in one zone", 0, {"enter", "horn", "horn", "leave"}, 250, "250XP", white},
      {"leaving without the horn", 160, {"enter", "leave"}, 60, "- 100XP", red},
      {"the penalty stops at 0", 60, {"enter", "leave"}, 0, "- 100XP", red},
      {"a red signal passed", 300, {"signal"}, 200, "Signal broke", red},
      {"a red signal at 0", 0, {"signal"}, 0, "Signal broke", red},
  };
  for (const Case& c : cases) {
    LevelTestScene level;
    level.frame();
    GamePlayManager& d = level.director();
    d.mi_XPPoint = c.xp;
    for (const std::string& e : c.events) {
      if (e == "enter") d.OnResetHornBool(true);
      if (e == "leave") d.OnResetHornBool(false);
      if (e == "horn") d.OnHornClick();
      if (e == "signal") d.OnSignalBroke();
    }
    EXPECT_EQ(d.mi_XPPoint, c.xpAfter) << c.name;
    EXPECT_EQ(d.mb_HornEnabled, c.armed) << c.name;
    EXPECT_EQ(level.text("WarningText"), c.message) << c.name;
    // Without a message there is no colour to check, and the XP label is compared only in the
    // cases that scored or lost points.
    if (!c.message.empty()) {
      EXPECT_EQ(level.object("WarningText").getComponent<rh::Text>()->color(), c.colour) << c.name;
      EXPECT_EQ(level.text("XPGained"), std::to_string(c.xpAfter)) << c.name;
    }
  }
}

TEST(DrivingInput, AFloatingMessageRisesAndTheFirstClearEmptiesALaterMessage) {
  LevelTestScene level;
  level.frame();
  GamePlayManager& d = level.director();
  rh::GameObject& label = level.object("WarningText");
  const float y0 = label.transform().position().y;
  d.SetWarningText("Station Reached", {0, 1, 0, 1}, 0);
  level.run(0.76f);
  EXPECT_NEAR(label.transform().position().y - y0, 200.f, 20.f) << "400 units in 1.5 s, linearly";
  // Each message clears the shared label about 1.5 s after its own start, whatever text is there
  // by then. This one starts at 0.76 s, so the first message's clear, at 1.5 s, falls just before
  // the check at 1.52 s.
  d.SetWarningText("Second", {1, 1, 1, 1}, 0);
  level.run(0.76f);
  EXPECT_EQ(level.text("WarningText"), "") << "the first message's clear empties the second";
  // Waits out the clear due at about 2.26 s, which would otherwise empty the next message early.
  level.run(1);  // the second message's clear

  d.SetWarningText("Go Ahead for Next Station", {1, 1, 1, 1}, 3);
  level.run(1.4f);
  EXPECT_EQ(level.text("WarningText"), "Go Ahead for Next Station");
  level.run(0.2f);
  EXPECT_EQ(level.text("WarningText"), "") << "with a delay of 3 the text is gone before it rises";
}

// The rate is 5 XP a second: three full seconds make 15, and the run has 0.2 s to spare so that
// the third award is in. Both bounds are tested: 10 earns nothing, while 60, the limit, still
// earns.
TEST(DrivingInput, XPAccruesEverySecondAboveTenAndWithinTheLimit) {
  struct Case {
    float speed;
    int xpAfterThreeSeconds;
  };
  for (const Case& c : {Case{30, 15}, Case{60, 15}, Case{10, 0}, Case{61, 0}}) {
    LevelTestScene level;
    level.frame();
    level.train().m_fTrainSpeed = c.speed;  // the fly-through keeps the read-out where it is
    // Squaring this and dividing by 5 gives the speed back with a little to spare: for 30,
    // sqrt(150.5) is about 12.27, which yields 30.1, so a small rounding error does not drop it
    // below 30.
    level.setWheelSpeed(std::sqrt(5 * c.speed + 0.5f));  // and driving measures it
    level.run(3.2f);
    EXPECT_EQ(level.director().mi_XPPoint, c.xpAfterThreeSeconds) << "speed " << c.speed;
  }
}

}  // namespace
