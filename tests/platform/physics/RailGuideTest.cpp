// Trains on the rails: how torque, drag and the wheel cap move them, joining
// the track, and letting bodies go after a crash.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/physics/SpeedReadout.h"

using namespace rh;
using namespace rh::test;

namespace {

class RailGuideTest : public PhysicsTest {
 protected:
  // A long straight along +Z and a train of five on it, joined.
  TestTrain onStraight(float wheelCap = 50.f, float length = 3000) {
    auto& track = world.createObject("Track").addComponent<RailTrack>();
    track.addStraight({}, length);
    TestTrain t = TestTrain::build(world, {0, 0, 60}, Quat(1, 0, 0, 0), 5, wheelCap);
    step();
    EXPECT_TRUE(t.guide->isOnTrack());
    return t;
  }
  void setDrag(const TestTrain& t, float cars, float wheels) {
    for (Rigidbody* c : t.cars) c->setDrag(cars);
    for (Rigidbody* w : t.wheels) w->setDrag(wheels);
  }
};

TEST_F(RailGuideTest, ConstantTorqueGivesTheAccelerationAndTerminalSpeedOfTheDragFormula) {
  TestTrain t = onStraight(1000.f);  // no wheel cap in the way
  // Drag 2 on the engine body only: the train's drag is the mass-weighted mean.
  t.engine()->setDrag(2);
  const double mass = t.totalMass();
  const double k = 2.0 * TestTrain::kCarMass / mass;
  const double torque = 1000, force = 4 * torque / TestTrain::kWheelRadius;
  const double dt = FrameTime::kFixedStep;
  double v = 0;
  for (int i = 0; i < 2500; ++i) {
    t.drive(static_cast<float>(torque));
    step();
    v = (v + dt * force / mass) / (1 + dt * k);
    ASSERT_NEAR(t.guide->speed(), v, 1e-4 * (1 + v)) << "step " << i;
    if (i == 0) {
      EXPECT_NEAR(t.guide->speed(), dt * force / mass / (1 + dt * k), 1e-6);
    }
  }
  // 50 s at a time constant of 3.75 s: at the terminal speed F / (M k).
  EXPECT_NEAR(t.guide->speed(), force / (mass * k), 1e-3);
  // Every body moves with the train, and the read-out comes from wheel 0.
  for (Rigidbody* b : t.wheels) EXPECT_NEAR(b->velocity().z, t.guide->speed(), 1e-5f);
  EXPECT_EQ(speedReadout(t.wheels[0]->velocity()), static_cast<int>(t.guide->speed() * t.guide->speed() / 5));
  // Wheels turn at speed / radius about their axles (+X).
  EXPECT_NEAR(t.wheels[0]->angularVelocity().x, t.guide->speed() / TestTrain::kWheelRadius, 1e-4f);
}

TEST_F(RailGuideTest, TheWheelsAngularVelocityCapIsTheTopSpeed) {
  TestTrain t = onStraight(50.f);  // 50 rad/s on 0.5 units: 25 units/s, read-out 125
  for (int i = 0; i < 1500; ++i) {
    t.drive(20000);
    step();
  }
  EXPECT_FLOAT_EQ(t.guide->speed(), 25.f);
  EXPECT_EQ(speedReadout(t.wheels[0]->velocity()), 125);
  for (int i = 0; i < 1500; ++i) {
    t.drive(-20000);
    step();
  }
  EXPECT_FLOAT_EQ(t.guide->speed(), -25.f);
}

TEST_F(RailGuideTest, StationDragStopsARollingTrainWithinAPlatform) {
  TestTrain t = onStraight();
  t.guide->setSpeed(25);  // top speed
  // At a station the engine body gets drag 100 and the wheels 50.
  t.engine()->setDrag(100);
  const float z0 = t.engine()->transform().position().z;
  int steps = 0;
  while (t.guide->speed() > 0 && steps < 500) {
    step();
    ++steps;
  }
  const float stopped = t.engine()->transform().position().z;
  EXPECT_LT(stopped - z0, 60.f);  // a platform's length
  EXPECT_EQ(speedReadout(t.wheels[0]->velocity()), 0);
  step(200);
  EXPECT_NEAR(t.engine()->transform().position().z, stopped, 0.05f);
}

TEST_F(RailGuideTest, WheelDragHoldsBeforePlayAndNoDragRolls) {
  TestTrain t = onStraight();
  setDrag(t, 0, 50);  // held while the level starts
  t.guide->setSpeed(2);
  step(50);
  EXPECT_LT(std::fabs(t.guide->speed()), 1e-3f);
  const float held = t.engine()->transform().position().z;
  EXPECT_LT(held - 60.f, 1.f);
  setDrag(t, 0, 0);  // driving: nothing slows it
  t.guide->setSpeed(10);
  step(500);
  EXPECT_FLOAT_EQ(t.guide->speed(), 10.f);
  EXPECT_NEAR(t.engine()->transform().position().z, held + 100.f, 0.01f);
}

// Rolling resistance slows a coasting train evenly, a curve's share more, and
// holds a train at rest against any smaller push.
TEST_F(RailGuideTest, RollingResistanceBringsACoastingTrainToRestAndKeepsItThere) {
  const double g = 9.81;
  struct Case {
    const char* name;
    float radius;  // 0: straight
    double share;  // of the weight
  } cases[] = {{"straight", 0, 0.01}, {"curve of 200", 200, 0.01 + 0.65 / 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.addSystem(std::make_unique<PhysicsSystem>());
    auto& track = w.createObject("Track").addComponent<RailTrack>();
    const int piece = c.radius > 0 ? track.addArc({}, c.radius, 170, RailTurn::Left) : track.addStraight({}, 3000);
    // The whole train on the piece, the way it runs.
    const RailPoint at = track.piece(piece).at(150);
    TestTrain t = TestTrain::build(w, at.position, lookRotation(at.tangent, kUp), 5, 1000.f);
    t.guide->setResistance(0.01f, 0.65f);
    w.tick(FrameTime::kFixedStep);
    ASSERT_TRUE(t.guide->isOnTrack());
    t.guide->setSpeed(10);
    // Evenly slowed: after 5 s it has lost g·share·5 of its speed.
    for (int i = 0; i < 250; ++i) w.tick(FrameTime::kFixedStep);
    EXPECT_NEAR(t.guide->speed(), 10 - g * c.share * 5, 0.01);
    // At rest within the time the formula gives, and still at rest long after.
    const int toRest = static_cast<int>(std::ceil(10 / (g * c.share) / FrameTime::kFixedStep)) - 250;
    for (int i = 0; i < toRest + 2; ++i) w.tick(FrameTime::kFixedStep);
    EXPECT_EQ(t.guide->speed(), 0.f);
    const Vec3 rest = t.engine()->transform().position();
    // A push a little under the resistance moves nothing; a little over, it rolls.
    const double resist = t.totalMass() * g * c.share;
    const float torque = static_cast<float>(resist / 4 * TestTrain::kWheelRadius);
    for (int i = 0; i < 200; ++i) {
      t.drive(torque * 0.95f);
      w.tick(FrameTime::kFixedStep);
    }
    EXPECT_EQ(t.guide->speed(), 0.f);
    EXPECT_LT(glm::length(t.engine()->transform().position() - rest), 1e-4f);
    for (int i = 0; i < 200; ++i) {
      t.drive(torque * 1.1f);
      w.tick(FrameTime::kFixedStep);
    }
    EXPECT_GT(t.guide->speed(), 0.f);
  }
}

TEST_F(RailGuideTest, ATrainJoinsTheNearestTrackFacingItsFirstBody) {
  auto& track = world.createObject("Track").addComponent<RailTrack>();
  track.addStraight({{0, 0, 0}, glm::angleAxis(glm::radians(90.f), kUp)}, 200);  // along +X
  // Standing a little off the line and facing -X: it is centred on the line
  // and runs towards -X.
  TestTrain t = TestTrain::build(world, {120, 0.3f, 0.4f}, glm::angleAxis(glm::radians(-90.f), kUp));
  step();
  ASSERT_TRUE(t.guide->isOnTrack());
  EXPECT_NEAR(t.engine()->transform().position().z, 0.f, 1e-4f);
  EXPECT_NEAR(t.engine()->transform().position().y, 2.3f, 1e-4f);  // keeps its height over the rails
  t.guide->setSpeed(5);
  step(10);
  EXPECT_LT(t.engine()->transform().position().x, 120.f);
  const RailGuide::Location at = t.guide->locate(*t.engine());
  EXPECT_EQ(at.track, &track);
  EXPECT_EQ(at.piece, 0);
  EXPECT_NEAR(at.distance, t.engine()->transform().position().x, 1e-3f);
}

TEST_F(RailGuideTest, WithNoTrackNearTheTrainIsHeldAndSaysSo) {
  LogCapture log;
  auto& track = world.createObject("Track").addComponent<RailTrack>();
  track.addStraight({{100, 0, 0}, Quat(1, 0, 0, 0)}, 100);
  TestTrain t = TestTrain::build(world, {0, 0, 60}, Quat(1, 0, 0, 0));
  step(50);
  EXPECT_FALSE(t.guide->isOnTrack());
  EXPECT_TRUE(log.containsPrefix("RailGuide on 'Train': no open track within"));
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_NEAR(t.engine()->transform().position().y, 2.f, 1e-5f);  // not falling
  // The track moved under it: it joins.
  track.transform().setPosition({-100, 0, 0});
  step();
  EXPECT_TRUE(t.guide->isOnTrack());
}

TEST_F(RailGuideTest, ReleasedBodiesTumbleFreelyAndTheRestStaysOnTheRails) {
  TestTrain t = onStraight();
  t.guide->setSpeed(20);
  step(10);
  // The crash: the engine and its wheels leave the rails.
  std::vector<Rigidbody*> freed{t.engine()};
  for (int i = 0; i < 4; ++i) freed.push_back(t.wheels[static_cast<size_t>(i)]);
  for (Rigidbody* b : freed) b->releaseFromRails();
  for (Rigidbody* b : freed) {
    EXPECT_EQ(b->railGuide(), nullptr);
    EXPECT_NEAR(b->velocity().z, 20.f, 1e-4f);  // going on as it went
  }
  step(50);  // one second of free fall
  for (Rigidbody* b : freed) {
    EXPECT_LT(b->velocity().y, -9.f) << b->name();
    EXPECT_LT(b->transform().position().y, -2.f) << b->name();
  }
  EXPECT_TRUE(t.guide->isOnTrack());
  EXPECT_NEAR(t.cars[1]->transform().position().y, 2.f, 1e-4f);
  EXPECT_NEAR(t.cars[1]->velocity().z, 20.f, 1e-4f);
  EXPECT_EQ(t.guide->bodyCount(), t.wheels.size() + t.cars.size() - freed.size());
}

TEST_F(RailGuideTest, ACopiedTemplateTrainRunsOnItsOwnBodies) {
  auto& track = world.createObject("Track").addComponent<RailTrack>();
  track.addStraight({}, 500);
  TestTrain templ = TestTrain::build(world, {0, 0, 0}, Quat(1, 0, 0, 0), 2);
  templ.root->setActive(false);
  GameObject& copy = world.instantiate(*templ.root, {0, 0, 100}, Quat(1, 0, 0, 0));
  copy.setActive(true);
  step();
  auto* guide = copy.getComponent<RailGuide>();
  ASSERT_TRUE(guide->isOnTrack());
  guide->setSpeed(10);
  step(50);
  Rigidbody* engine = copy.transform().find("Engine")->gameObject().getComponent<Rigidbody>();
  EXPECT_NEAR(engine->transform().position().z, 100.f + 10.f, 1e-3f);
  EXPECT_NEAR(templ.engine()->transform().position().z, 0.f, 1e-5f);
}

}  // namespace
