// Collider shapes: size, centre, the object's scale and rotation, capsules.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "PhysicsTestSupport.h"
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

}  // namespace
