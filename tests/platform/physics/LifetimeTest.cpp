// Handlers that destroy things, and worlds that end mid-run: nothing dangles
// and every exit owed is paid once.
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTestSupport.h"
#include "platform/engine/Log.h"

using namespace rh;
using namespace rh::test;

namespace {

using Lines = std::vector<std::string>;

// Destroys an object from inside the trigger callback, while physics is still reporting that
// entry. done is set before the destroy, so later entries, such as the wheels that follow a car
// in, destroy nothing more.
class DestroyOnEnter : public Component {
  RH_COMPONENT(DestroyOnEnter)
 public:
  bool other = false;  // destroy the other object instead of its own
  bool done = false;
  void onTriggerEnter(Collider& c) override {
    if (done) return;
    done = true;
    world().destroy(other ? c.gameObject() : gameObject());
  }
};

class LifetimeTest : public PhysicsTest {
 protected:
  TestTrain trainOnStraight() {
    auto& track = world.createObject("Track").addComponent<RailTrack>();
    track.addStraight({}, 500);
    TestTrain t = TestTrain::build(world, {0, 0, 60}, Quat(1, 0, 0, 0), 3);
    step();
    t.guide->setSpeed(20);
    return t;
  }
  // Compares whole lines, so "Long enter Engine" does not count the entry of EngineWheel0. Unlike
  // takeEvents it leaves the log as it is, so one run can be counted several ways.
  size_t count(const std::string& line) const { return static_cast<size_t>(std::count(events.begin(), events.end(), line)); }
};

TEST_F(LifetimeTest, AVolumeThatDestroysItselfOnEntry) {
  TestTrain t = trainOnStraight();
  record(t.engine()->gameObject());
  // The engine's nose starts at z = 64 and the slab's near face is at 79.5: 15.5 units at 20 a
  // second take about 0.78 s, which the 100 steps must outlast.
  GameObject& v = box("Once", {0, 2, 80}, {4, 4, 1}, true);
  v.addComponent<DestroyOnEnter>();
  record(v);
  step(100);
  EXPECT_EQ(world.find("Once"), nullptr);
  // Whoever heard of the entry hears of the exit, once.
  EXPECT_EQ(count("Engine enter Once"), count("Engine exit Once"));
  EXPECT_LE(count("Engine exit Once"), 1u);
}

TEST_F(LifetimeTest, AVolumeThatDestroysTheTrainCarEnteringIt) {
  TestTrain t = trainOnStraight();
  GameObject& v = box("Crusher", {0, 2, 90}, {4, 4, 1}, true);
  // The engine's box reaches 4 ahead of its centre and its wheels only 3.3, so the box enters
  // first and the whole engine is destroyed, not one wheel.
  v.addComponent<DestroyOnEnter>().other = true;
  record(v);
  step(100);
  EXPECT_EQ(world.find("Engine"), nullptr);
  EXPECT_EQ(count("Crusher enter Engine"), 1u);
  EXPECT_EQ(count("Crusher exit Engine"), 1u);
  EXPECT_TRUE(t.guide->isOnTrack());  // the rest of the train runs on
  // 15 bodies less the engine and its four wheels leaves 10. The vectors in t are not updated, so
  // their sizes still count the destroyed bodies and t.engine() must not be used here.
  EXPECT_EQ(t.guide->bodyCount(), t.cars.size() + t.wheels.size() - 5);
}

TEST_F(LifetimeTest, DestroyingTheTrackUnderATrainHoldsIt) {
  LogCapture log;
  TestTrain t = trainOnStraight();
  step(5);
  world.destroy(*world.find("Track"));
  step(5);
  EXPECT_FALSE(t.guide->isOnTrack());
  EXPECT_TRUE(log.containsPrefix("RailGuide on 'Train': no open track"));
  const float z = t.engine()->transform().position().z;
  step(5);
  EXPECT_EQ(t.engine()->transform().position().z, z);
}

TEST_F(LifetimeTest, TheWholeTrainGoesWhileInsideVolumesAndTouchingThings) {
  TestTrain t = trainOnStraight();
  // Spans z 30 to 90, so the engine at 60 starts inside and its entry is reported without crossing
  // a face.
  box("Long", {0, 2, 60}, {6, 6, 60}, true);
  record(*world.find("Long"));
  GameObject& crate = box("Crate", {0, 2, 70}, {1, 1, 1});
  crate.addComponent<Rigidbody>();
  step(3);
  world.destroy(*t.root);
  step(3);
  EXPECT_EQ(count("Long enter Engine"), 1u);
  EXPECT_EQ(count("Long exit Engine"), 1u);
  EXPECT_EQ(physics->stats().bodies, 1u);  // the crate
}

TEST_F(LifetimeTest, ABodyRemovedLeavesItsCollidersStatic) {
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& crate = box("Crate", {0, 3, 0}, {1, 1, 1});
  auto& rb = crate.addComponent<Rigidbody>();
  step(20);
  const float y = crate.transform().position().y;
  EXPECT_LT(y, 3.f);
  world.destroy(rb);
  step(20);
  // Exact equality, since without its body the crate no longer falls at all.
  EXPECT_EQ(crate.transform().position().y, y);
  EXPECT_EQ(crate.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  RaycastHit hit;
  ASSERT_TRUE(physics->raycast({{0, 10, 0}, {0, -1, 0}}, hit));
  EXPECT_EQ(hit.gameObject, &crate);
}

TEST_F(LifetimeTest, ASceneChangeAndTheWorldsEndMidRun) {
  world.registerScene("Line", [](SceneBuild& b) {
    b.step([&w = b.world] {
      auto& track = w.createObject("Track").addComponent<RailTrack>();
      track.addStraight({}, 500);
      TestTrain::build(w, {0, 0, 60}, Quat(1, 0, 0, 0), 2);
      GameObject& v = w.createObject("Volume");
      v.transform().setPosition({0, 2, 65});
      auto& s = v.addComponent<SphereCollider>();
      // Covers z 62 to 68, overlapping the engine's box (56 to 64) from the start, so contact
      // pairs exist when the scene is replaced.
      s.setRadius(3);
      s.setTrigger(true);
    });
  });
  ASSERT_TRUE(world.loadScene("Line"));
  step(5);
  EXPECT_TRUE(world.findObjectOfType<RailGuide>()->isOnTrack());
  EXPECT_GT(physics->stats().contactPairs, 0u);
  ASSERT_TRUE(world.loadScene("Line"));
  step(5);
  EXPECT_EQ(world.findObjectsOfType<RailGuide>().size(), 1u);
  EXPECT_TRUE(world.findObjectOfType<RailGuide>()->isOnTrack());
  // The fixture's world now ends with everything inside it.
}

}  // namespace
