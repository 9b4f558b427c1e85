// Trigger volumes: exact overlap, exactly one enter and one exit per pass at
// any speed a train reaches, and exits when a collider goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "PhysicsTestSupport.h"

using namespace rh;
using namespace rh::test;

namespace {

using Lines = std::vector<std::string>;

// Which side of a pair hears first is not part of the contract.
Lines sorted(Lines l) {
  std::sort(l.begin(), l.end());
  return l;
}

class TriggerTest : public PhysicsTest {
 protected:
  // A straight track along +Z from the origin.
  RailTrack& straightTrack(float length) {
    auto& t = world.createObject("Track").addComponent<RailTrack>();
    t.addStraight({}, length);
    return t;
  }
  // A kinematic body with a box collider, standing at `pos`.
  GameObject& mover(const std::string& name, const Vec3& pos) {
    GameObject& o = box(name, pos, {1, 1, 1});
    o.addComponent<Rigidbody>().setKinematic(true);
    return o;
  }
};

// Each collider met by `volume` entered once and left once, in that order.
void expectOnePassEach(const Lines& lines, const std::string& volume, const std::vector<std::string>& mustMeet) {
  std::map<std::string, std::vector<std::string>> byOther;
  for (const std::string& l : lines) {
    const std::string prefix = volume + " ";
    if (l.rfind(prefix, 0) != 0) continue;
    const std::string rest = l.substr(prefix.size());
    const size_t sp = rest.find(' ');
    byOther[rest.substr(sp + 1)].push_back(rest.substr(0, sp));
  }
  for (const std::string& name : mustMeet) EXPECT_TRUE(byOther.count(name)) << volume << " never met " << name;
  for (const auto& [other, kinds] : byOther) EXPECT_EQ(kinds, (Lines{"enter", "exit"})) << volume << " with " << other;
}

TEST_F(TriggerTest, ATrainAtFullSpeedEntersAndLeavesEachVolumeOnce) {
  // Top speed (25 units/s, read-out 125), and three times that to be sure the
  // sub-steps hold for anything faster.
  for (float speed : {25.f, 75.f}) {
    World fresh;
    auto& phys = fresh.addSystem(std::make_unique<PhysicsSystem>());
    auto& track = fresh.createObject("Track").addComponent<RailTrack>();
    track.addStraight({}, 600);
    TestTrain train = TestTrain::build(fresh, {0, 0, 60}, Quat(1, 0, 0, 0), 5, speed / TestTrain::kWheelRadius + 1);
    Lines lines;
    auto volume = [&](const std::string& name, auto&& addShape) {
      GameObject& o = fresh.createObject(name);
      addShape(o);
      auto& r = o.addComponent<Recorder>();
      r.log = &lines;
    };
    volume("Sphere", [](GameObject& o) {
      o.transform().setPosition({0, 2, 200});
      auto& s = o.addComponent<SphereCollider>();
      s.setRadius(1.5f);
      s.setTrigger(true);
    });
    volume("ThinBox", [](GameObject& o) {
      o.transform().setPosition({0, 2, 260});
      auto& b = o.addComponent<BoxCollider>();
      b.setSize({4, 4, 0.02f});
      b.setTrigger(true);
    });
    for (Rigidbody* car : train.cars) car->gameObject().addComponent<Recorder>().log = &lines;
    fresh.tick(FrameTime::kFixedStep);
    ASSERT_TRUE(train.guide->isOnTrack());
    train.guide->setSpeed(speed);
    int maxSubsteps = 0;
    for (int i = 0; i < 1500 && train.cars.back()->transform().position().z < 300; ++i) {
      fresh.tick(FrameTime::kFixedStep);
      maxSubsteps = std::max(maxSubsteps, phys.stats().substeps);
    }
    ASSERT_GE(train.cars.back()->transform().position().z, 300.f) << "speed " << speed;
    EXPECT_EQ(maxSubsteps, static_cast<int>(std::ceil(speed * FrameTime::kFixedStep / 0.5f - 1e-4f)));
    const std::vector<std::string> cars{"Engine", "Compartment1", "Compartment2", "Compartment3", "Compartment4"};
    SCOPED_TRACE("speed " + std::to_string(speed));
    expectOnePassEach(lines, "Sphere", cars);
    expectOnePassEach(lines, "ThinBox", cars);
    expectOnePassEach(lines, "Engine", {"Sphere", "ThinBox"});
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Engine enter Sphere"), 1);
  }
}

TEST_F(TriggerTest, OverlapIsTheShapesNotTheirBounds) {
  GameObject& volume = world.createObject("Ball");
  auto& s = volume.addComponent<SphereCollider>();
  s.setRadius(1.5f);
  s.setTrigger(true);
  record(volume);
  // Inside the sphere's bounding box, outside the sphere: a corner.
  GameObject& m = mover("Cube", {1.5f, 1.5f, 0});
  m.transform().setLocalScale(Vec3(0.2f));
  step(3);
  EXPECT_TRUE(takeEvents().empty());
  m.transform().setPosition({1.0f, 1.0f, 0});  // 1.41 from the centre: inside
  step();
  EXPECT_EQ(takeEvents(), (Lines{"Ball enter Cube"}));
}

TEST_F(TriggerTest, ASmallFastBodyDoesNotSlipThroughAThinVolume) {
  GameObject& volume = box("Sheet", {0, 0, 0}, {4, 4, 0.02f}, true);
  record(volume);
  GameObject& ball = world.createObject("Ball");
  ball.transform().setPosition({0, 0, -5});
  ball.addComponent<SphereCollider>().setRadius(0.3f);
  auto& rb = ball.addComponent<Rigidbody>();
  rb.setUseGravity(false);
  rb.setVelocity({0, 0, 75});  // 1.5 units a step, more than twice its size
  step(10);
  EXPECT_EQ(takeEvents(), (Lines{"Sheet enter Ball", "Sheet exit Ball"}));
}

TEST_F(TriggerTest, SwitchingAColliderOffMidOverlapDeliversTheExitOnce) {
  GameObject& volume = box("Volume", {0, 0, 0}, {4, 4, 4}, true);
  record(volume);
  GameObject& m = mover("Mover", {0, 0, 0});
  record(m);
  step();
  EXPECT_EQ(sorted(takeEvents()), (Lines{"Mover enter Volume", "Volume enter Mover"}));

  auto* vc = volume.getComponent<BoxCollider>();
  vc->setEnabled(false);
  EXPECT_FALSE(vc->isInWorld());  // out of the tests at once
  step(3);
  EXPECT_EQ(sorted(takeEvents()), (Lines{"Mover exit Volume", "Volume exit Mover"}));
  vc->setEnabled(true);
  step();
  EXPECT_EQ(sorted(takeEvents()), (Lines{"Mover enter Volume", "Volume enter Mover"}));

  // The moving side switched off; then the volume's object hidden: its own
  // components are off too, only the mover hears of it.
  m.getComponent<BoxCollider>()->setEnabled(false);
  step();
  EXPECT_EQ(sorted(takeEvents()), (Lines{"Mover exit Volume", "Volume exit Mover"}));
  m.getComponent<BoxCollider>()->setEnabled(true);
  step();
  takeEvents();
  volume.setActive(false);
  step(2);
  EXPECT_EQ(sorted(takeEvents()), (Lines{"Mover exit Volume"}));
}

TEST_F(TriggerTest, ADestroyedObjectStillOwesItsExit) {
  GameObject& volume = box("Volume", {0, 0, 0}, {4, 4, 4}, true);
  Recorder& rec = record(volume);
  GameObject& m = mover("Mover", {0, 0, 0});
  step();
  takeEvents();
  world.destroy(m);
  world.tick(0.001f);  // no physics step: the exit comes when it is freed
  EXPECT_EQ(takeEvents(), (Lines{"Volume exit Mover"}));
  EXPECT_TRUE(rec.otherWasDestroyed);
  step(3);
  EXPECT_TRUE(takeEvents().empty());
}

// Volumes that fire once switch themselves off when entered.
class SwitchOffOnEnter : public Component {
  RH_COMPONENT(SwitchOffOnEnter)
 public:
  void onTriggerEnter(Collider&) override { getComponent<BoxCollider>()->setEnabled(false); }
};

TEST_F(TriggerTest, AVolumeSwitchedOffByItsOwnHandlerExitsRightAfter) {
  GameObject& volume = box("Volume", {0, 0, 0}, {4, 4, 4}, true);
  volume.addComponent<SwitchOffOnEnter>();
  record(volume);
  GameObject& m = mover("Mover", {0, 0, 5});
  record(m);
  step();
  m.transform().setPosition({0, 0, 0});
  step();
  EXPECT_EQ(takeEvents(), (Lines{"Volume enter Mover", "Mover enter Volume", "Volume exit Mover", "Mover exit Volume"}));
  step(5);
  EXPECT_TRUE(takeEvents().empty());
}

TEST_F(TriggerTest, EventsReachTheBodysObjectFromColliderOnAChild) {
  box("Volume", {0, 0, 0}, {4, 4, 4}, true);
  GameObject& carrier = world.createObject("Carrier");
  carrier.transform().setPosition({0, 0, 10});
  carrier.addComponent<Rigidbody>().setKinematic(true);
  record(carrier);
  GameObject& part = box("Part", {0, 0, 10}, {1, 1, 1});
  part.transform().setParent(&carrier.transform());
  record(part);
  step();
  carrier.transform().setPosition({0, 0, 0});
  step();
  EXPECT_EQ(takeEvents(), (Lines{"Part enter Volume", "Carrier enter Volume"}));
  EXPECT_EQ(part.getComponent<BoxCollider>()->attachedRigidbody(), carrier.getComponent<Rigidbody>());
}

TEST_F(TriggerTest, TwoStaticCollidersNeverMeet) {
  GameObject& volume = box("Volume", {0, 0, 0}, {4, 4, 4}, true);
  record(volume);
  box("Scenery", {0, 0, 0}, {1, 1, 1});
  step(3);
  EXPECT_TRUE(takeEvents().empty());
}

}  // namespace
