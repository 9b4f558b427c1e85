// The semaphore that clears by itself: it counts from the start, turns its arm
// to clear on the first frame past its time and stops counting, switches off
// the volume past it and shows the green glow for 5 s.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "support/TrackScene.h"
#include "train/TrainSignalController.h"

namespace {

using testing_support::TrackScene;
using Aspect = e_TRAIN_SIGNAL;

struct Semaphore {
  explicit Semaphore(TrackScene& s, Aspect start = Aspect::Red, float target = 100) {
    rh::GameObject& post = s.world.createObject("Semaphore");
    arm = &s.world.createObject("Arm", &post.transform());
    redGlow = &s.world.createObject("RedGlow", &post.transform());
    greenGlow = &s.world.createObject("GreenGlow", &post.transform());
    passed = s.volume(eTRIGGER_STATE::TrainSignalAlertExit, 202).getComponent<rh::BoxCollider>();
    signal = &post.addComponent<TrainSignalController>();
    signal->mg_signalIndicator = arm;
    signal->mCurrentSignal = start;
    signal->mf_TargetTime = target;
    signal->SignalEffect = {redGlow, greenGlow};
    signal->_trainAlertExitCollider = passed;
  }
  // How far the blade (along the arm's -Z) stands raised from level, degrees.
  float armAngle() const {
    const rh::Vec3 blade = arm->transform().localRotation() * rh::Vec3(0, 0, -1);
    return glm::degrees(std::atan2(blade.y, -blade.z));
  }

  TrainSignalController* signal = nullptr;
  rh::GameObject *arm = nullptr, *redGlow = nullptr, *greenGlow = nullptr;
  rh::BoxCollider* passed = nullptr;
};

TEST(TimedSignal, ClearsOnTheFirstFrameBeyondItsTimeAndStopsCounting) {
  TrackScene s;
  Semaphore sem(s);
  s.frame();
  EXPECT_NEAR(sem.armAngle(), 0, 1e-3) << "a red start";
  EXPECT_FALSE(sem.redGlow->activeSelf());
  EXPECT_FALSE(sem.greenGlow->activeSelf());

  // Frame by frame to the moment it clears: the time counted then is just past 100 s.
  float counted = 0;
  while (sem.signal->mCurrentSignal == Aspect::Red && counted < 200) {
    counted = sem.signal->mf_Timer;
    s.frame();
  }
  ASSERT_EQ(sem.signal->mCurrentSignal, Aspect::Green);
  EXPECT_LE(counted, 100.f) << "not a frame early";
  EXPECT_GT(counted + TrackScene::kFrame * 1.01f, 100.f) << "not a frame late";
  EXPECT_FALSE(sem.signal->mb_IsEnableUpdate);
  EXPECT_EQ(sem.signal->mf_Timer, 0);
  EXPECT_FALSE(sem.passed->enabled()) << "passing it now costs nothing";
  EXPECT_TRUE(sem.greenGlow->activeSelf());

  // The arm turns to clear in half a second; the glow goes after 5 s; the timer stays still.
  s.run(0.6f);
  EXPECT_NEAR(sem.armAngle(), 90, 0.5);
  s.run(4.6f);
  EXPECT_FALSE(sem.greenGlow->activeSelf());
  EXPECT_EQ(sem.signal->mf_Timer, 0);

  // Put back to danger by the scene, it turns back and counts again.
  sem.signal->SetSignaltoRed();
  EXPECT_TRUE(sem.redGlow->activeSelf());
  s.run(1);
  EXPECT_NEAR(sem.armAngle(), 0, 0.5);
  EXPECT_GT(sem.signal->mf_Timer, 0.9f);
}

TEST(TimedSignal, TheStartAspectSetsTheArm) {
  for (const auto& [aspect, angle] : {std::pair{Aspect::Red, 0.f}, std::pair{Aspect::Green, 90.f}, std::pair{Aspect::Yellow, 45.f}}) {
    TrackScene s;
    Semaphore sem(s, aspect);
    s.frame();
    EXPECT_NEAR(sem.armAngle(), angle, 1e-3) << enumName(aspect);
  }
}

}  // namespace
