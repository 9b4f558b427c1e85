// Collider shapes: size, centre, the object's scale and rotation, capsules.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "PhysicsTestSupport.h"
#include "platform/physics/BoxSetCollider.h"
#include "platform/physics/CapsuleCollider.h"

using namespace rh;
using namespace rh::test;

namespace {

class ColliderTest : public PhysicsTest {
 protected:
  // Height of the surface under a ray cast straight down at (x, z).
  std::optional<float> surface(float x, float z) {
    RaycastHit hit;
    if (!physics->raycast({{x, 50, z}, {0, -1, 0}}, hit)) return std::nullopt;
    return hit.point.y;
  }
};

TEST_F(ColliderTest, BoxesTakeTheirCentreAndTheObjectsScaleAndTurn) {
  GameObject& o = box("Box", {10, 0, 0}, {2, 1, 4});
  auto* b = o.getComponent<BoxCollider>();
  b->setCentre({1, 0, 0});
  o.transform().setLocalScale({2, 2, 1});
  // x from 10 + 2·(1 - 1) to 10 + 2·(1 + 1), top at 2 · 0.5.
  EXPECT_FALSE(surface(9.8f, 0));
  EXPECT_NEAR(surface(10.2f, 0).value_or(-1), 1.f, 1e-3f);
  EXPECT_NEAR(surface(13.8f, 1.9f).value_or(-1), 1.f, 1e-3f);
  EXPECT_FALSE(surface(14.2f, 0));
  EXPECT_FALSE(surface(12, 2.2f));
  // Turned a quarter about +Y: the long side now lies along X.
  o.transform().setLocalScale(Vec3(1));
  b->setCentre(Vec3(0));
  o.transform().setRotation(glm::angleAxis(glm::radians(90.f), kUp));
  EXPECT_TRUE(surface(11.9f, 0));
  EXPECT_FALSE(surface(10, 1.2f));
}

TEST_F(ColliderTest, CapsulesAreRoundAtTheirEnds) {
  GameObject& o = world.createObject("Capsule");
  auto& c = o.addComponent<CapsuleCollider>();
  c.setRadius(0.5f);
  c.setHeight(4);
  c.setDirection(CapsuleCollider::Axis::X);
  EXPECT_NEAR(surface(0, 0).value_or(-1), 0.5f, 1e-3f);
  EXPECT_NEAR(surface(1.4f, 0.3f).value_or(-1), std::sqrt(0.25f - 0.09f), 1e-3f);
  // Into the cap: the cylinder part ends at 1.5.
  EXPECT_NEAR(surface(1.9f, 0).value_or(-1), std::sqrt(0.25f - 0.16f), 2e-3f);
  EXPECT_FALSE(surface(2.05f, 0));
  // Never shorter than its two caps.
  c.setHeight(0.2f);
  EXPECT_EQ(c.shape().height, 1.f);
  EXPECT_FALSE(surface(0.6f, 0));
}

TEST_F(ColliderTest, ASphereGrowsWithItsLargestScale) {
  GameObject& o = world.createObject("Ball");
  o.addComponent<SphereCollider>().setRadius(1);
  o.transform().setLocalScale({1, 3, 1});
  EXPECT_NEAR(surface(0, 0).value_or(-1), 3.f, 1e-3f);
}

// Slabs of ground as one collider: each box where it was laid, turned as it
// was laid, all moving with their object; a body that lands on one meets the
// set, and as a trigger any box of it is inside.
TEST_F(ColliderTest, ASetOfBoxesIsOneColliderWithEachBoxInItsPlace) {
  GameObject& ground = world.createObject("Ground");
  auto& set = ground.addComponent<BoxSetCollider>();
  BoxSetCollider::Box flat, turned;
  flat.halfExtents = {1, 0.5f, 4};
  turned.centre = {10, 1, 0};
  turned.rotation = glm::angleAxis(glm::radians(90.f), Vec3(0, 1, 0));
  turned.halfExtents = {1, 0.5f, 4};
  set.setBoxes({flat, turned});
  EXPECT_NEAR(surface(0, 3).value_or(-1), 0.5f, 1e-3f);
  EXPECT_FALSE(surface(0, 5));
  EXPECT_NEAR(surface(13, 0).value_or(-1), 1.5f, 1e-3f);  // the turned box lies across
  EXPECT_FALSE(surface(10, 3));

  ground.transform().setPosition({0, 0, 100});
  EXPECT_FALSE(surface(0, 3));
  EXPECT_NEAR(surface(0, 103).value_or(-1), 0.5f, 1e-3f);
  EXPECT_NEAR(surface(13, 100).value_or(-1), 1.5f, 1e-3f);

  GameObject& ball = world.createObject("Ball");
  ball.transform().setPosition({13, 4, 100});
  ball.addComponent<SphereCollider>().setRadius(0.5f);
  ball.addComponent<Rigidbody>();
  record(ball);
  step(60);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"Ball hit Ground"}));
  EXPECT_NEAR(ball.transform().position().y, 2.f, 0.05f);

  set.setTrigger(true);
  record(ground);
  step(60);  // no longer held up, it falls through the turned box
  EXPECT_EQ(takeEvents(),
            (std::vector<std::string>{"Ground enter Ball", "Ball enter Ground", "Ground exit Ball", "Ball exit Ground"}));
}

// Many still colliders moved at once (a stretch of line taken to where it
// is next needed) come over a few a step; until its turn each is found at
// its old place, and a collider moved outside them is not held back.
TEST_F(ColliderTest, StillCollidersMovedTogetherComeOverAFewAStep) {
  GameObject& stretch = world.createObject("Stretch");
  for (int i = 0; i < 3; ++i)
    box("Slab" + std::to_string(i + 1), {10.f * static_cast<float>(i), 0, 0}, {4, 1, 4})
        .transform()
        .setParent(&stretch.transform());
  GameObject& post = box("Post", {40, 0, 0}, {4, 1, 4});
  step();
  auto at = [&](float x, float z) -> std::string {
    RaycastHit hit;
    return physics->raycast({{x, 50, z}, {0, -1, 0}}, hit) ? hit.gameObject->name() : "";
  };

  physics->spreadMoves(stretch, 1);
  stretch.transform().setPosition({0, 0, 100});
  post.transform().setPosition({40, 0, 100});
  // Before a step, rays still find them all where they were.
  EXPECT_EQ(at(10, 0), "Slab2");
  EXPECT_EQ(at(10, 100), "");
  EXPECT_EQ(at(40, 100), "Post");
  EXPECT_TRUE(physics->spreadingMoves());
  const std::vector<std::vector<std::string>> expected = {
      {"", "Slab2", "Slab3"},  // after the first step: the first slab is over
      {"", "", "Slab3"},
      {"", "", ""},
  };
  for (size_t s = 0; s < expected.size(); ++s) {
    step();
    for (int i = 0; i < 3; ++i) {
      const float x = 10.f * static_cast<float>(i);
      EXPECT_EQ(at(x, 0), expected[s][static_cast<size_t>(i)]) << "step " << s + 1 << " old place " << i;
      EXPECT_EQ(at(x, 100), expected[s][static_cast<size_t>(i)].empty() ? "Slab" + std::to_string(i + 1) : "")
          << "step " << s + 1 << " new place " << i;
    }
    EXPECT_EQ(physics->spreadingMoves(), s + 1 < expected.size()) << s;
  }
  EXPECT_EQ(at(40, 0), "");

  // Stopped halfway, the next step brings the rest.
  physics->spreadMoves(stretch, 1);
  stretch.transform().setPosition({0, 0, 200});
  step();
  EXPECT_EQ(at(10, 100), "Slab2");
  physics->stopSpreadingMoves();
  EXPECT_FALSE(physics->spreadingMoves());
  step();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(at(10.f * static_cast<float>(i), 100), "") << i;
    EXPECT_EQ(at(10.f * static_cast<float>(i), 200), "Slab" + std::to_string(i + 1)) << i;
  }
}

}  // namespace
