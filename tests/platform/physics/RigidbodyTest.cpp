// Bodies: the speed read-out, the drag formula, forces, constraints, and who
// moves whom (transform or physics).
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "platform/physics/SpeedReadout.h"

using namespace rh;
using namespace rh::test;

namespace {

// Checks single bodies by comparing what a step produces with hand-computed values or a small
// recurrence. The read-out cases are plain arithmetic without a world; the fixture tests take
// bodies from freeBody, set their state or push them, run steps and read velocity and transform
// back. A step uses up the accumulated force, so loops that want a steady push add it again before
// each step.
TEST(SpeedReadout, SquaredSpeedOverFiveTruncated) {
  struct Case {
    Vec3 v;
    int readout;
  };
  const Case cases[] = {
      {{2.2f, 0, 0}, 0},        // 4.84 / 5
      {{0, 0, 2.3f}, 1},        // 5.29 / 5
      {{-2.3f, 0, 0}, 1},       // direction does not matter
      {{3, 0, 4}, 5},           // |v| = 5
      {{0, 15.8f, 0}, 49},      // 249.64 / 5
      {{0, 0, 0}, 0},
      {{0, 0, 25}, 125},
  };
  for (const Case& c : cases) EXPECT_EQ(speedReadout(c.v), c.readout) << c.v.x << "," << c.v.y << "," << c.v.z;
  EXPECT_NEAR(speedForReadout(120), std::sqrt(600.f), 1e-4f);
  // The small excess keeps float rounding from landing just under 600, which truncation would turn
  // into 119.
  EXPECT_EQ(speedReadout(Vec3(speedForReadout(120) + 1e-3f, 0, 0)), 120);
}

class RigidbodyTest : public PhysicsTest {
 protected:
  // Gravity is off so that only the forces a test applies act on the body; tests about falling
  // switch it back on.
  Rigidbody& freeBody(const Vec3& pos, float mass, float drag) {
    GameObject& o = world.createObject("Body");
    o.transform().setPosition(pos);
    o.addComponent<SphereCollider>().setRadius(0.5f);
    auto& rb = o.addComponent<Rigidbody>();
    rb.setMass(mass);
    rb.setDrag(drag);
    rb.setUseGravity(false);
    return rb;
  }
};

TEST_F(RigidbodyTest, ConstantForceFollowsTheDragFormulaToItsTerminalSpeed) {
  const float mass = 4, drag = 0.5f, force = 10, dt = FrameTime::kFixedStep;
  Rigidbody& rb = freeBody({0, 0, 0}, mass, drag);
  double v = 0;
  for (int i = 0; i < 500; ++i) {
    rb.addForce({force, 0, 0});
    step();
    // Drag divides the speed after the force is added: the first step gives (0 + 0.02 * 10 / 4) /
    // 1.01 = 0.0495. The speed settles where gain and loss match, at 5.
    v = (v + dt * force / mass) / (1 + drag * dt);
    ASSERT_NEAR(rb.velocity().x, v, 1e-3 * (1 + v)) << "step " << i;
  }
  // 10 s at a time constant of 2 s: close to F / (m·drag) = 5.
  EXPECT_NEAR(rb.velocity().x, force / (mass * drag), 0.05f);
  EXPECT_NEAR(rb.velocity().y, 0, 1e-5f);
  EXPECT_GT(rb.transform().position().x, 20.f);  // the physics moved the transform
}

TEST_F(RigidbodyTest, DragStopsOrKeepsARollingBody) {
  struct Case {
    float drag;
    float maxDistance;  // travelled in 3 s from 10 units/s
    float maxSpeedLeft;
  };
  // With drag 50 a step divides the speed by 1 + 50 * 0.02 = 2, with drag 100 by 3, so the body
  // stops within a fraction of a unit. Without drag it covers 10 * 3 = 30.
  for (const Case& c : {Case{0, 30.01f, 10.f}, Case{50, 0.4f, 1e-6f}, Case{100, 0.3f, 1e-6f}}) {
    Rigidbody& rb = freeBody({0, 0, 0}, 10, c.drag);
    rb.setVelocity({10, 0, 0});
    step(150);
    EXPECT_LE(rb.transform().position().x, c.maxDistance) << "drag " << c.drag;
    EXPECT_LE(glm::length(rb.velocity()), c.maxSpeedLeft) << "drag " << c.drag;
    if (c.drag == 0) {
      EXPECT_NEAR(rb.velocity().x, 10.f, 1e-4f);
    }
    // The next case starts a body at the same origin, where a leftover collider would disturb it.
    world.destroy(rb.gameObject());
    step();
  }
}

TEST_F(RigidbodyTest, ForcesFromSeveralFramesActOverTheNextStepOnly) {
  Rigidbody& rb = freeBody({0, 0, 0}, 2, 0);
  // Two frames shorter than a step: both pushes count, once.
  rb.addForce({1, 0, 0});
  world.tick(0.01f);
  rb.addForce({1, 0, 0});
  // The first tick was too short to run a step, so its push is still waiting here.
  EXPECT_EQ(rb.accumulatedForce(), Vec3(2, 0, 0));
  world.tick(0.01f);
  EXPECT_NEAR(rb.velocity().x, 2.f / 2.f * FrameTime::kFixedStep, 1e-6f);
  EXPECT_EQ(rb.accumulatedForce(), Vec3(0));
  // With no force left and no drag, further steps must leave the speed at 0.02; a push applied
  // twice would show.
  step(5);
  EXPECT_NEAR(rb.velocity().x, 0.02f, 1e-6f);
}

TEST_F(RigidbodyTest, RelativeTorqueTurnsAboutTheBodysOwnAxisUpToTheCap) {
  Rigidbody& rb = freeBody({0, 0, 0}, 1, 0);
  rb.setAngularDrag(0);
  rb.setMaxAngularVelocity(3);
  rb.transform().setRotation(glm::angleAxis(glm::radians(90.f), kUp));  // own X is world -Z
  // Spinning about its own X leaves that axis in place, so the torque keeps pointing along world
  // -Z and the speed builds up to the cap.
  for (int i = 0; i < 200; ++i) {
    rb.addRelativeTorque({1, 0, 0});
    step();
  }
  EXPECT_NEAR(rb.angularVelocity().z, -3.f, 1e-3f);
  EXPECT_NEAR(glm::length(rb.angularVelocity()), 3.f, 1e-3f);
}

TEST_F(RigidbodyTest, FrozenVerticalPositionHoldsUnderGravity) {
  Rigidbody& frozen = freeBody({0, 5, 0}, 1, 0);
  frozen.setUseGravity(true);
  frozen.setConstraints(RigidbodyConstraints::FreezePositionY);
  Rigidbody& falling = freeBody({5, 5, 0}, 1, 0);
  falling.setUseGravity(true);
  for (int i = 0; i < 100; ++i) {
    frozen.addForce({0, 0, 1});
    step();
  }
  EXPECT_FLOAT_EQ(frozen.transform().position().y, 5.f);
  EXPECT_EQ(frozen.velocity().y, 0.f);
  EXPECT_GT(frozen.transform().position().z, 1.f);  // free along the ground
  // 100 steps are 2 s, a fall of about 19.6 units; the extra 0.5 allows for stepping error.
  EXPECT_LT(falling.transform().position().y, 5.f - 0.5f * 9.81f * 4.f + 0.5f);
  // Released, it falls.
  frozen.setConstraints(RigidbodyConstraints::None);
  step(50);
  EXPECT_LT(frozen.transform().position().y, 2.f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
  GameObject& pusher = box("Pusher", {0, 0.5f, 0}, {1, 1, 1});
  auto& kin = pusher.addComponent<Rigidbody>();
  kin.setKinematic(true);
  box("Ground", {0, -0.5f, 0}, {100, 1, 100});
  Rigidbody& ball = freeBody({3, 0.5f, 0}, 1, 0);
  ball.setUseGravity(true);
  for (int i = 0; i < 100; ++i) {
    pusher.transform().translate({0.05f, 0, 0}, Space::World);
    step();
  }
  EXPECT_NEAR(pusher.transform().position().x, 5.f, 1e-4f);  // never moved by the physics
  EXPECT_NEAR(kin.velocity().x, 2.5f, 1e-3f);                // 0.05 per 0.02 s
  // The pusher's front face ends at 5.5.
  EXPECT_GT(ball.transform().position().x, 5.4f);            // pushed ahead of it
  // A script moving a dynamic body moves it there.
  ball.transform().setPosition({-20, 3, 0});
  step();
  // The new place is well clear of the pusher, so one step may add only the body's own motion.
  EXPECT_NEAR(ball.transform().position().x, -20.f + ball.velocity().x * FrameTime::kFixedStep, 0.2f);
}

}  // namespace
