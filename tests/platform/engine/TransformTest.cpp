#include <gtest/gtest.h>

#include "platform/engine/World.h"

using namespace rh;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, AxisConventionYawRightPitchDown) {
  World w;
  Transform& t = w.createObject("T").transform();
  t.setEulerAngles({0, 90, 0});
  expectNear(t.forward(), {1, 0, 0});  // turning right
  expectNear(t.right(), {0, 0, -1});
  t.setEulerAngles({90, 0, 0});
  expectNear(t.forward(), {0, -1, 0});  // pitching down
  t.setEulerAngles({0, 0, 90});
  expectNear(t.up(), {-1, 0, 0});
}

TEST(Transform, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {30, 180, 60}};
  for (const Vec3& e : cases) {
    const Quat q = quatFromEuler(e);
    const Quat back = quatFromEuler(eulerFromQuat(q));
    EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Transform, ParentsCarryChildrenAndReparentingKeepsTheWorldPose) {
  World w;
  Transform& parent = w.createObject("P").transform();
  Transform& child = w.createObject("C", &parent).transform();
  parent.setPosition({10, 0, 0});
  parent.setEulerAngles({0, 90, 0});
  child.setLocalPosition({0, 0, 2});
  expectNear(child.position(), {12, 0, 0});
  expectNear(child.forward(), {1, 0, 0});
  expectNear(parent.inverseTransformPoint(child.position()), {0, 0, 2});
  expectNear(parent.transformDirection({0, 0, 1}), {1, 0, 0});

  child.setParent(nullptr, true);
  expectNear(child.position(), {12, 0, 0});
  child.setParent(&parent, false);
  expectNear(child.localPosition(), {12, 0, 0});
}

// A move is stamped on the moved transform alone; what is below it must
// still read the new pose and a newer version (caches of world poses, such
// as the physics' copies of colliders, compare versions).
TEST(Transform, AMoveReachesEveryDescendantsPoseAndVersion) {
  World w;
  Transform& root = w.createObject("Root").transform();
  Transform& mid = w.createObject("Mid", &root).transform();
  Transform& leaf = w.createObject("Leaf", &mid).transform();
  Transform& other = w.createObject("Other", &root).transform();
  mid.setLocalPosition({0, 0, 5});
  leaf.setLocalPosition({1, 0, 0});
  expectNear(leaf.position(), {1, 0, 5});  // its world pose made and kept
  const uint64_t seen = leaf.version();

  other.setLocalPosition({3, 0, 0});  // a sibling's move leaves it be
  EXPECT_EQ(leaf.version(), seen);
  root.setPosition({100, 0, 0});
  EXPECT_GT(leaf.version(), seen);
  expectNear(leaf.position(), {101, 0, 5});
  root.setEulerAngles({0, 90, 0});
  expectNear(leaf.position(), {105, 0, -1});

  const uint64_t before = leaf.version();
  leaf.setParent(&other, true);  // kept where it is, under another parent
  EXPECT_GT(leaf.version(), before);
  expectNear(leaf.position(), {105, 0, -1});
  other.setLocalPosition({0, 0, 0});
  expectNear(leaf.position(), {105, 0, 2});
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
  World w;
  Transform& t = w.createObject("Eye").transform();
  t.setPosition({0, 5, 0});
  t.lookAt(Vec3(0, 5, -10));
  expectNear(t.forward(), {0, 0, -1});
  t.lookAt(Vec3(10, 0, 0));
  expectNear(t.forward(), glm::normalize(Vec3(10, -5, 0)));
  EXPECT_GT(t.up().y, 0.f);
}

}  // namespace
