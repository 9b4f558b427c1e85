// The train motion's rules frame by frame (bodies without a physics world keep
// the velocity a test gives them), and one real run on the rails.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Log.h"
#include "support/LevelTestScene.h"

namespace {

using testing_support::LevelOptions;
using testing_support::LevelTestScene;
using State = eGAME_STATE;
using rh::RigidbodyConstraints;

// The torque added to a wheel during one frame, about the wheel's own X axis.
float torqueOverFrame(LevelTestScene& level, size_t wheel) {
  // The torque sums up over the frames, so one frame's share is the difference between two
  // readings.
  const float before = level.wheel(wheel).accumulatedTorque().x;
  level.frame();
  return level.wheel(wheel).accumulatedTorque().x - before;
}

TEST(TrainMovement, TheSpeedIsTheSquaredWheelSpeedOverFiveTruncated) {
  LevelTestScene level;
  level.startDriving();
  struct Case {
    float v;
    float speed;
  };
  // The read-out is v * v / 5 with the fraction dropped: 2.2 gives 0.968 and reads 0, 2.3 gives
  // 1.058 and reads 1, 15.8 gives 49.93 and reads 49. Squaring loses the sign, so -25 reads 125.
  for (const Case& c : {Case{0, 0}, Case{2.2f, 0}, Case{2.3f, 1}, Case{15.8f, 49}, Case{15.82f, 50}, Case{-25, 125}}) {
    level.setWheelSpeed(c.v);
    level.frame();
    EXPECT_EQ(level.train().m_fTrainSpeed, c.speed) << "v = " << c.v;
  }
}

TEST(TrainMovement, TheFlyThroughKeepsTheLastSpeedAndDrivesNothing) {
  LevelTestScene level;
  level.frame();
  // At 20 the read-out would be 80 if it were taken, so a 0 afterwards shows that the fly-through
  // does not update it.
  level.setWheelSpeed(20);
  level.accelerator().setValue(1);
  level.frame(10);
  EXPECT_EQ(level.train().m_fTrainSpeed, 0) << "a fresh level reads 0 until driving starts";
  EXPECT_FLOAT_EQ(level.wheel(0).accumulatedTorque().x, 0);
  EXPECT_FLOAT_EQ(level.train()._fTrainMoveVelocity, 0);
}

TEST(TrainMovement, TheForwardTorqueEasesSlowlyAndSwitchesRateFiftyBelowTopSpeed) {
  LevelTestScene level({.K = 1000, .topSpeed = 120.5f});
  level.startDriving();
  TrainMovementScript& t = level.train();
  struct Case {
    // Solving the read-out formula for v gives sqrt(5 * speed). Aiming at the middle of a step,
    // such as 69.5 for 69, keeps float rounding from tipping the read-out to its neighbour.
    float v;  // gives the speed below
    float rate;
  };
  // Read-out 69 and 70 around the switch at trunc(120.5) - 50 = 70.
  for (const Case& c : {Case{std::sqrt(5 * 69.5f), 0.005f}, Case{std::sqrt(5 * 70.5f), 0.007f}}) {
    level.setWheelSpeed(c.v);
    level.accelerator().setValue(1);
    level.frame();  // the read-out catches up
    // The frame above has already eased the torque a little, so it is cleared here to make the
    // measured frame start from 0.
    t._fTrainMoveVelocity = 0;
    const float torque = torqueOverFrame(level, 0);
    EXPECT_FLOAT_EQ(t.dragSpeed, c.rate) << t.m_fTrainSpeed;
    EXPECT_FLOAT_EQ(t.fTrainMaximumTorque, 1000);
    // Two driven wheels ease the same torque one after the other.
    const float first = 1000 * c.rate * LevelTestScene::kFrame;
    // At the rate 0.005 the first wheel gets 5 * kFrame. The second wheel eases on from there, so
    // the shared value ends just short of twice that, and wheel 0 must show the first step, not
    // the second.
    const float second = first + (1000 - first) * c.rate * LevelTestScene::kFrame;
    EXPECT_NEAR(torque, first, 1e-3f);
    EXPECT_NEAR(t._fTrainMoveVelocity, second, 1e-3f);
  }
}

TEST(TrainMovement, HalfThrottleDrivesOnlyBelowHalfTopSpeedWhileTheTorqueKeepsEasing) {
  LevelTestScene level({.topSpeed = 120});
  level.startDriving();
  TrainMovementScript& t = level.train();
  level.accelerator().setValue(0.5f);
  struct Case {
    float speed;
    bool driven;
  };
  // Half throttle on a top speed of 120 allows 60. The limit is strict: 59 is still driven and 60
  // is not.
  for (const Case& c : {Case{59, true}, Case{60, false}, Case{80, false}}) {
    level.setWheelSpeed(std::sqrt(5 * (c.speed + 0.5f)));
    level.frame();
    const float eased = t._fTrainMoveVelocity;
    const float torque = torqueOverFrame(level, 1);
    EXPECT_FLOAT_EQ(t.currentMaxSpeed, 60);
    // The shared torque goes on growing even when the wheels get none of it, so a train that drops
    // below its limit again does not start easing from 0.
    EXPECT_GT(t._fTrainMoveVelocity, eased) << "speed " << c.speed;
    EXPECT_EQ(torque > 0, c.driven) << "speed " << c.speed;
  }
}

TEST(TrainMovement, ReverseEasesFastDrivesBackwardAndOnlyCrawlsOnceItHasStood) {
  LevelTestScene level({.K = 1000, .topSpeed = 120});
  level.startDriving();
  TrainMovementScript& t = level.train();
  level.accelerator().setValue(1);
  // The direction is set directly because the reverse button would also put the brake on and the
  // slider to 0, and nothing would drive.
  LevelEnabler::TrainDirection = -1;
  struct Case {
    float speed;
    bool reverseDone;
    float rate;
    bool driven;
  };
  // Until ReverseDone is set the torque eases at 5 and the speed sets no limit in these cases.
  // Once it is set the rate is 10 and the drive cuts out from a read-out of 5: 4 is driven, 5 is
  // not.
  for (const Case& c : {Case{3, false, 5, true}, Case{1, false, 5, true}, Case{0, true, 10, true},
                        Case{4, true, 10, true}, Case{5, true, 10, false}}) {
    LevelEnabler::ReverseDone = c.reverseDone;
    level.setWheelSpeed(std::sqrt(5 * (c.speed + 0.5f)));
    level.frame();
    LevelEnabler::ReverseDone = c.reverseDone;  // the read-out sets it at 0
    t._fTrainMoveVelocity = 0;
    const float torque = torqueOverFrame(level, 0);
    EXPECT_FLOAT_EQ(t.dragSpeed, c.rate) << "speed " << c.speed;
    EXPECT_FLOAT_EQ(t.fTrainMaximumTorque, 500) << "half the forward torque";
    EXPECT_EQ(torque < 0, c.driven) << "speed " << c.speed;
    if (c.driven) {
      // The torque eases from 0 toward 500 and is applied backward: one frame gives -2500 * kFrame
      // at rate 5 and -5000 * kFrame at rate 10.
      EXPECT_NEAR(torque, -500 * c.rate * LevelTestScene::kFrame, 1e-2f);
    }
  }
}

TEST(TrainMovement, TheBrakeStopsTheDrive) {
  LevelTestScene level;
  level.startDriving();
  level.accelerator().setValue(1);
  level.frame(5);
  // Setting the flag leaves the slider at 1, so it is the brake that stops the drive here, not a
  // throttle at 0. The torque built up over five frames is replaced by -1 at once, without easing.
  level.director().mb_IsBreak = true;
  EXPECT_FLOAT_EQ(torqueOverFrame(level, 0), -1);
  EXPECT_FLOAT_EQ(level.train()._fTrainMoveVelocity, -1);
  EXPECT_TRUE(level.train().ISBreak);
}

TEST(TrainMovement, TheEngineBodysConstraintsFollowTheState) {
  LevelTestScene level;
  level.frame();
  rh::Rigidbody& engine = level.engine();
  EXPECT_EQ(engine.constraints(), RigidbodyConstraints::None) << "free through the fly-through";
  struct Step {
    State state;
    RigidbodyConstraints constraints;
  };
  // The steps go back and forth between frozen and free, so each state must set the constraints
  // itself; one that merely kept the last value would fail after a change. Share and Rate differ.
  for (const Step& s : {Step{State::GamePlay, RigidbodyConstraints::FreezePositionY},
                        Step{State::MiddleStation, RigidbodyConstraints::FreezePositionY},
                        Step{State::Station, RigidbodyConstraints::None},
                        Step{State::Pause, RigidbodyConstraints::FreezePositionY},
                        Step{State::Share, RigidbodyConstraints::FreezePositionY},
                        Step{State::LevelFailed, RigidbodyConstraints::None},
                        Step{State::StartStation, RigidbodyConstraints::None},
                        Step{State::Instruction, RigidbodyConstraints::FreezePositionY},
                        Step{State::Rate, RigidbodyConstraints::None}}) {
    GlobalVariables::mGameState = s.state;
    level.frame();
    EXPECT_EQ(engine.constraints(), s.constraints) << enumName(s.state);
  }
}

TEST(TrainMovement, AStationStopNeedsTheTrainReallyStandingInsideTheVolume) {
  LevelTestScene level;
  level.startDriving();
  auto& volume = level.world.createObject("StationStop").addComponent<rh::BoxCollider>();
  TrainCollisionHandler& dispatcher = *level.train()._scrEngineColliderScript.get();
  // The volume and its flag are set by hand in place of a real collision, which leaves the wheel
  // speed as the one thing that decides the stop.
  dispatcher._cCollider = &volume;
  dispatcher.mb_IsStationTriggered = true;
  rh::LogCapture log;
  level.setWheelSpeed(1.5f);  // read-out 0, still rolling
  level.frame(3);
  EXPECT_TRUE(dispatcher.mb_IsStationTriggered);
  EXPECT_FALSE(log.contains("OnStationLeaveTrain"));
  // 1.5 and 0.9 both read 0 on the speedometer, yet only the slower one counts as standing, so the
  // check must look at the real wheel speed and not at the truncated read-out.
  level.setWheelSpeed(0.9f);
  level.frame();
  EXPECT_TRUE(log.contains("OnStationLeaveTrain")) << "the level's station stop lets the passengers off";
  EXPECT_FALSE(dispatcher.mb_IsStationTriggered);
  EXPECT_FALSE(volume.enabled()) << "a volume stops the train once";
  level.frame(3);
  EXPECT_EQ(log.count("OnStationLeaveTrain"), 1u);
}

TEST(TrainMovement, DoorsSlideOutAndApartAndCloseFromWhereTheyAreHeaded) {
  // The automatic start moves the doors itself, which would spoil the rest positions read below.
  LevelTestScene level({.automaticStart = false});
  level.frame();
  TrainMovementScript& t = level.train();
  const Doors& d = t._CompartmentDoors.at(0);
  auto at = [](const rh::ObjectRef& leaf) { return leaf->transform().localPosition(); };
  const rh::Vec3 lf = at(d._DoorLF), rb = at(d._DoorRB);
  const float x = t._fDoorOpenXVal, z = t._fDoorOpenZVal;
  auto near = [](rh::Vec3 a, rh::Vec3 b) { return glm::length(a - b) < 1e-4f; };

  t.OpenDoor();
  level.run(0.6f);
  // LF and RB are opposite corners, so their offsets mirror each other in both x and z.
  EXPECT_TRUE(near(at(d._DoorLF), lf + rh::Vec3(-x, 0, z)));
  EXPECT_TRUE(near(at(d._DoorRB), rb + rh::Vec3(x, 0, -z)));
  t.OpenDoor();
  level.run(0.6f);
  EXPECT_TRUE(near(at(d._DoorLF), lf + rh::Vec3(-2 * x, 0, 2 * z))) << "opened twice, twice as far";
  // The second close follows with no frame between, so it must count from where the first is
  // heading. Counted from where the leaf stands, both closes would aim at -x and the door would
  // stay half open.
  t.CloseDoor();
  t.CloseDoor();
  level.run(0.6f);
  EXPECT_TRUE(near(at(d._DoorLF), lf));
  EXPECT_TRUE(near(at(d._DoorRB), rb));

  // The leaf has not moved yet when the close comes. Counting from its present place would send it
  // to lf + (x, 0, -z), past its shut position.
  t.OpenDoor();
  t.CloseDoor();  // the automatic start does this in one frame
  level.run(0.6f);
  EXPECT_TRUE(near(at(d._DoorLF), lf)) << "shut, not pushed into the car";
}

TEST(TrainMovement, OnTheRailsFullThrottlePullsAwayAndTheBrakeStopsTheTrain) {
  LevelTestScene level({.physics = true, .K = 20000, .topSpeed = 120});
  level.startDriving();
  ASSERT_EQ(GlobalVariables::mGameState, State::GamePlay);
  EXPECT_NEAR(level.engine().transform().position().z, 50, 0.5f) << "made at the start point";
  level.accelerator().setValue(1);
  level.run(8);
  const float fast = level.train().m_fTrainSpeed;
  EXPECT_GT(fast, 5) << "rising within a few seconds";
  level.run(2);
  EXPECT_GT(level.train().m_fTrainSpeed, fast);
  EXPECT_EQ(level.text("SpeedText"), std::to_string(static_cast<int>(level.train().m_fTrainSpeed)));

  // The button also sets the slider to 0, so releasing it later does not let the train pull away
  // again.
  level.press("Brake");
  level.run(20);
  // An exact 0 is a fair demand because the read-out truncates: any wheel speed below about 2.23
  // reads 0.
  EXPECT_EQ(level.train().m_fTrainSpeed, 0) << "the brake drag holds the train";
  level.release("Brake");
  EXPECT_FALSE(level.director().mb_IsBreak);
}

TEST(TrainMovement, TheTrainPullsTheSameAtAnyFrameRate) {
  float speeds[2] = {};
  const float rates[2] = {50, 144};
  for (int i = 0; i < 2; ++i) {
    LevelTestScene level({.physics = true, .K = 20000, .topSpeed = 120});
    level.startDriving();
    level.accelerator().setValue(1);
    // Both runs cover ten seconds of game time, about 500 frames at 50 a second and 1440 at 144,
    // so a pull counted per frame instead of per second would show up as a large difference.
    level.run(10, 1 / rates[i]);
    // The wheel's own velocity is compared, since the read-out drops fractions and squares the
    // speed.
    speeds[i] = glm::length(level.wheel(0).velocity());
  }
  EXPECT_GT(speeds[0], 5);
  EXPECT_NEAR(speeds[1], speeds[0], 0.05f * speeds[0]) << "at 50 and 144 frames a second";
}

}  // namespace
