// Collision begin: once per touch, on both sides, with the contact points.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

using namespace rh;
using namespace rh::test;

namespace {

using Lines = std::vector<std::string>;

class CollisionTest : public PhysicsTest {};

TEST_F(CollisionTest, ADroppedBoxReportsOneContactOnBothSides) {
  GameObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  Recorder& groundRec = record(ground);
  GameObject& crate = box("Crate", {2, 3, 1}, {1, 1, 1});
  auto& rb = crate.addComponent<Rigidbody>();
  rb.setMass(5);
  Recorder& crateRec = record(crate);
  step(150);  // falls, lands, settles
  EXPECT_EQ(takeEvents(), (Lines{"Ground hit Crate", "Crate hit Ground"}));
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);

  ASSERT_EQ(crateRec.hits.size(), 1u);
  const Collision& c = crateRec.hits[0];
  EXPECT_EQ(c.gameObject, &ground);
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.thisCollider, crate.getComponent<BoxCollider>());
  ASSERT_FALSE(c.contacts.empty());
  for (const ContactPoint& p : c.contacts) {
    EXPECT_NEAR(p.point.y, 0.f, 0.15f);  // within a step's fall of the surface
    EXPECT_NEAR(p.point.x, 2.f, 0.51f);
    EXPECT_NEAR(p.point.z, 1.f, 0.51f);
    EXPECT_GT(p.normal.y, 0.99f);  // from the ground towards the crate
  }
  // Landing at about sqrt(2 g 2.5) = 7 units/s: the ground comes up at it.
  EXPECT_GT(c.relativeVelocity.y, 5.f);

  ASSERT_EQ(groundRec.hits.size(), 1u);
  EXPECT_EQ(groundRec.hits[0].rigidbody, &rb);
  EXPECT_LT(groundRec.hits[0].contacts[0].normal.y, -0.99f);
  EXPECT_LT(groundRec.hits[0].relativeVelocity.y, -5.f);
}

// Gives an obstacle a heavy body when something hits it, as a crash does.
class KnockOver : public Component {
  RH_COMPONENT(KnockOver)
 public:
  void onCollisionBegin(const Collision&) override {
    if (getComponent<Rigidbody>()) return;
    gameObject().addComponent<Rigidbody>().setMass(500);
  }
};

TEST_F(CollisionTest, ATrainHitsAnObstacleWhichIsKnockedAside) {
  auto& track = world.createObject("Track").addComponent<RailTrack>();
  track.addStraight({}, 300);
  box("Ground", {0, -0.5f, 150}, {40, 1, 400});
  TestTrain train = TestTrain::build(world, {0, 0, 60}, Quat(1, 0, 0, 0), 2);
  Recorder& engineRec = record(train.engine()->gameObject());
  GameObject& obstacle = box("Obstacle", {0, 2, 100}, {2, 2, 2});
  obstacle.setTag("Obstacle");
  obstacle.addComponent<KnockOver>();
  step();
  train.guide->setSpeed(15);
  for (int i = 0; i < 300 && engineRec.hits.empty(); ++i) step();
  ASSERT_EQ(engineRec.hits.size(), 1u);
  const Collision hit = engineRec.hits[0];
  EXPECT_EQ(hit.gameObject, &obstacle);
  EXPECT_TRUE(hit.collider->compareTag("Obstacle"));
  // The engine's nose (z + 4) met the obstacle's back face (z = 99).
  for (const ContactPoint& p : hit.contacts) EXPECT_NEAR(p.point.z, 99.f, 0.5f);
  EXPECT_LT(hit.contacts[0].normal.z, -0.7f);  // pushing the engine back
  EXPECT_NEAR(hit.relativeVelocity.z, -15.f, 0.01f);
  // The obstacle became a body while touching: still the same contact.
  step();
  EXPECT_EQ(engineRec.hits.size(), 1u);
  step(60);
  ASSERT_NE(obstacle.getComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(obstacle.getComponent<BoxCollider>()->attachedRigidbody(), obstacle.getComponent<Rigidbody>());
  EXPECT_GT(obstacle.transform().position().z, 101.f);  // shoved along
  EXPECT_TRUE(train.guide->isOnTrack());
}

}  // namespace
