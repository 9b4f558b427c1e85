// Track geometry, switches, and a train driven flat out over a test line:
// curves of the tightest radius, a switch in both states, forward and in
// reverse. It must end on the branch the switch selects and never leave the
// rails.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "PhysicsTestSupport.h"
#include "platform/physics/SpeedReadout.h"

using namespace rh;
using namespace rh::test;

namespace {

constexpr float kPi = 3.14159265f;

TEST(RailPiece, ArcsTurnTheWayTheySayAndProjectOntoThemselves) {
  const RailPose start{{1, 0, 2}, Quat(1, 0, 0, 0)};
  const RailPiece right = RailPiece::arc(start, 10, 90, RailTurn::Right);
  const RailPiece left = RailPiece::arc(start, 10, 90, RailTurn::Left);
  EXPECT_NEAR(right.length(), 10 * kPi / 2, 1e-4f);
  // Facing +Z, a right turn ends heading +X (to the right), a left one -X.
  const RailPose re = right.end(), le = left.end();
  EXPECT_NEAR(glm::length(re.position - Vec3(11, 0, 12)), 0, 1e-4f);
  EXPECT_NEAR(glm::length(le.position - Vec3(-9, 0, 12)), 0, 1e-4f);
  EXPECT_NEAR((re.rotation * kForward).x, 1, 1e-5f);
  EXPECT_NEAR((le.rotation * kForward).x, -1, 1e-5f);
  EXPECT_NEAR(glm::length(right.at(right.length()).tangent - Vec3(1, 0, 0)), 0, 1e-5f);
  for (float d : {0.f, 3.f, 7.5f, right.length()}) {
    EXPECT_NEAR(right.project(right.at(d).position + Vec3(0, 0.5f, 0)), d, 1e-3f);
    EXPECT_NEAR(left.project(left.at(d).position), d, 1e-3f);
  }
  // Beyond the ends, the nearer end.
  EXPECT_EQ(right.project({1, 0, -5}), 0.f);
  EXPECT_NEAR(right.project({20, 0, 12}), right.length(), 1e-4f);
  const RailPiece s = RailPiece::straight({{0, 0, 0}, glm::angleAxis(glm::radians(90.f), kUp)}, 30);
  EXPECT_NEAR(s.end().position.x, 30, 1e-4f);
  EXPECT_EQ(s.project({-4, 1, 1}), 0.f);
  EXPECT_NEAR(s.project({12, 1, 1}), 12.f, 1e-5f);
}

// The test line in plan view (x, z), worked out by hand:
//   A  straight (0,0) -> (0,60), heading +Z
//   B  right turn of radius 20 about (20,60) to (20,80), heading +X
//   C  straight (20,80) -> (60,80): the switch at its end
//   Main    straight (60,80) -> (160,80), gated, then the end of the line
//   Siding  left turn of radius 20 about (60,100) by 30 degrees to
//           (70, 82.68), then straight 80 along (cos 30, sin 30); gated
struct Plan {
  struct Part {
    bool arc;
    Vec2 a, b;  // straight: ends; arc: centre in a, radius in b.x
    float from = 0, to = 0;  // arc: angle range around the centre
    bool siding = false, main = false;
  };
  std::vector<Part> parts;

  Plan() {
    const float c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
    const Vec2 sidingStart{70, 100 - 20 * c30};
    parts = {{false, {0, 0}, {0, 60}},
             // angles measured from +x towards +z around the centre
             {true, {20, 60}, {20, 0}, kPi / 2, kPi},
             {false, {20, 80}, {60, 80}},
             {false, {60, 80}, {160, 80}, 0, 0, false, true},
             {true, {60, 100}, {20, 0}, -kPi / 2, -kPi / 2 + kPi / 6, true, false},
             {false, sidingStart, sidingStart + 80.f * Vec2(c30, s30), 0, 0, true, false}};
  }

  static float toPart(const Part& p, Vec2 q) {
    if (!p.arc) {
      const Vec2 d = p.b - p.a;
      const float t = std::clamp(glm::dot(q - p.a, d) / glm::dot(d, d), 0.f, 1.f);
      return glm::length(q - (p.a + t * d));
    }
    const Vec2 r = q - p.a;
    float ang = std::atan2(r.y, r.x);
    const float lo = std::min(p.from, p.to), hi = std::max(p.from, p.to);
    const float R = p.b.x;
    if (ang >= lo - 1e-4f && ang <= hi + 1e-4f) return std::fabs(glm::length(r) - R);
    const Vec2 e1 = p.a + R * Vec2(std::cos(lo), std::sin(lo)), e2 = p.a + R * Vec2(std::cos(hi), std::sin(hi));
    return std::min(glm::length(q - e1), glm::length(q - e2));
  }
  // Distance in plan from the centre line of the open parts.
  float distance(const Vec3& p, bool sidingOpen) const {
    float best = 1e9f;
    for (const Part& part : parts) {
      if ((part.siding && !sidingOpen) || (part.main && sidingOpen)) continue;
      best = std::min(best, toPart(part, {p.x, p.z}));
    }
    return best;
  }
};

struct TestLine {
  RailTrack* track = nullptr;
  std::vector<Collider*> mainGates, sidingGates;
  int mainPiece = -1, sidingPiece = -1, firstPiece = 0;

  // The switch, as the game throws it: one branch's colliders off, the other's on.
  void setSiding(bool siding) const {
    for (Collider* c : mainGates) c->setEnabled(!siding);
    for (Collider* c : sidingGates) c->setEnabled(siding);
  }

  static TestLine build(World& world) {
    TestLine l;
    GameObject& root = world.createObject("Line");
    l.track = &root.addComponent<RailTrack>();
    RailTrack& t = *l.track;
    RailPose p{};
    p = t.pieceEnd(t.addStraight(p, 60));
    p = t.pieceEnd(t.addArc(p, 20, 90, RailTurn::Right));
    const RailPose split = t.pieceEnd(t.addStraight(p, 40));
    GameObject& current = world.createObject("CurrentTrack", &root.transform());
    GameObject& fresh = world.createObject("NewTrack", &root.transform());
    l.mainPiece = t.addStraight(split, 100);
    l.mainGates.push_back(&t.addGateBox(l.mainPiece, current.transform(), "Main0"));
    const int curve = t.addArc(split, 20, 30, RailTurn::Left);
    l.sidingGates.push_back(&t.addGateBox(curve, fresh.transform(), "Siding0"));
    l.sidingPiece = t.addStraight(t.pieceEnd(curve), 80);
    l.sidingGates.push_back(&t.addGateBox(l.sidingPiece, fresh.transform(), "Siding1"));
    l.setSiding(false);
    return l;
  }
};

// Every wheel's position and the speed, step by step, for comparing runs.
using Trace = std::vector<float>;

class RailTrackTest : public PhysicsTest {
 protected:
  struct Run {
    float topSpeed = 0;      // units/s
    int topReadout = 0;
    float worstWheel = 0;    // largest miss of a wheel from its place across the line
    float worstCar = 0;      // largest distance of a car from the line
    bool reachedEnd = false;
  };

  // Drives with `torque` on the engine's wheels until the train stands at the
  // end of the open line, checking every body against the plan every step.
  Run driveToTheEnd(World& w, const TestTrain& t, float torque, bool sidingOpen) {
    Run r;
    const float across = std::sqrt(0.25f * TestTrain::kGauge * TestTrain::kGauge);
    for (int i = 0; i < 3000; ++i) {
      t.drive(torque);
      std::vector<Vec3> before;
      for (Rigidbody* b : t.wheels) before.push_back(b->transform().position());
      w.tick(FrameTime::kFixedStep);
      r.topSpeed = std::max(r.topSpeed, std::fabs(t.guide->speed()));
      r.topReadout = std::max(r.topReadout, speedReadout(t.wheels[0]->velocity()));
      for (size_t k = 0; k < t.wheels.size(); ++k) {
        const Vec3 p = t.wheels[k]->transform().position();
        r.worstWheel = std::max({r.worstWheel, std::fabs(plan.distance(p, sidingOpen) - across),
                                 std::fabs(p.y - TestTrain::kWheelRadius)});
        // Moving along the rails, level.
        const Vec3 v = t.wheels[k]->velocity();
        EXPECT_EQ(v.y, 0.f);
        EXPECT_NEAR(glm::length(v), std::fabs(t.guide->speed()), 1e-3f);
        const Vec3 moved = p - before[k];
        if (glm::length(moved) > 0.05f && glm::length(v) > 0.1f) {
          EXPECT_GT(glm::dot(glm::normalize(moved), glm::normalize(v)), 0.995f) << "wheel " << k << " step " << i;
        }
      }
      for (Rigidbody* c : t.cars) {
        const Vec3 p = c->transform().position();
        r.worstCar = std::max({r.worstCar, plan.distance(p, sidingOpen), std::fabs(p.y - 2.f)});
      }
      if (t.guide->atTrackEnd()) {
        r.reachedEnd = true;
        break;
      }
    }
    return r;
  }

  void expectOnRails(const Run& r) {
    EXPECT_TRUE(r.reachedEnd);
    EXPECT_LT(r.worstWheel, 0.02f);
    // A car lies on the chord between its bogies: on the tightest curve that
    // is 0.2 inside the line.
    EXPECT_LT(r.worstCar, 0.25f);
    EXPECT_GE(r.topReadout, 120);  // flat out
  }

  Plan plan;
};

TEST_F(RailTrackTest, GateBoxesCoverTheirPieces) {
  TestLine line = TestLine::build(world);
  auto* box = dynamic_cast<BoxCollider*>(line.sidingGates[1]);
  ASSERT_NE(box, nullptr);
  EXPECT_NEAR(box->size().z, 80.f, 1e-3f);
  const RailPoint mid = line.track->pointAt(line.sidingPiece, 40);
  EXPECT_NEAR(glm::length(box->transform().position() - mid.position), 0.f, 1e-3f);
  EXPECT_NEAR(glm::dot(box->transform().forward(), mid.tangent), 1.f, 1e-5f);
  EXPECT_EQ(box->gameObject().name(), "Siding1");
  EXPECT_EQ(line.track->gate(line.sidingPiece), box);
  EXPECT_FALSE(line.track->isOpen(line.sidingPiece));
  EXPECT_TRUE(line.track->isOpen(line.mainPiece));
  EXPECT_TRUE(line.track->isOpen(0));
}

TEST_F(RailTrackTest, FlatOutOverTheSwitchBothWaysEndsOnTheBranchItSelects) {
  struct Case {
    bool facingBack;  // the engine faces away from the switch and drives in reverse to it
    bool sidingFirst;
  };
  for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(std::string(c.facingBack ? "reversing" : "forward") + " to the " +
                 (c.sidingFirst ? "siding" : "main line"));
    World w;
    w.addSystem(std::make_unique<PhysicsSystem>());
    TestLine line = TestLine::build(w);
    line.setSiding(c.sidingFirst);
    const Quat facing = c.facingBack ? glm::angleAxis(kPi, kUp) : Quat(1, 0, 0, 0);
    TestTrain t = TestTrain::build(w, {0, 0, c.facingBack ? 6.f : 50.f}, facing);
    const float toSwitch = c.facingBack ? -20000.f : 20000.f;

    // To the switch and on to the end of the branch it selects.
    Run r = driveToTheEnd(w, t, toSwitch, c.sidingFirst);
    expectOnRails(r);
    Rigidbody* lead = c.facingBack ? t.cars.back() : t.engine();
    RailGuide::Location at = t.guide->locate(*lead);
    EXPECT_EQ(at.piece, c.sidingFirst ? line.sidingPiece : line.mainPiece);
    EXPECT_EQ(at.track, line.track);

    // Back over the switch, flat out, to the start of the line.
    r = driveToTheEnd(w, t, -toSwitch, c.sidingFirst);
    expectOnRails(r);
    Rigidbody* tail = c.facingBack ? t.engine() : t.cars.back();
    EXPECT_EQ(t.guide->locate(*tail).piece, line.firstPiece);

    // Thrown the other way while the train stands clear of it: the other branch.
    line.setSiding(!c.sidingFirst);
    r = driveToTheEnd(w, t, toSwitch, !c.sidingFirst);
    expectOnRails(r);
    EXPECT_EQ(t.guide->locate(*lead).piece, c.sidingFirst ? line.mainPiece : line.sidingPiece);
  }
}

TEST_F(RailTrackTest, TheSameDriveGivesTheSameTrace) {
  auto run = [](Trace& trace) {
    World w;
    w.addSystem(std::make_unique<PhysicsSystem>());
    TestLine line = TestLine::build(w);
    line.setSiding(true);
    TestTrain t = TestTrain::build(w, {0, 0, 50}, Quat(1, 0, 0, 0));
    // Something tumbling too, knocked by the train.
    GameObject& crate = w.createObject("Crate");
    crate.transform().setPosition({1.8f, 1, 120});
    crate.addComponent<BoxCollider>();
    crate.addComponent<Rigidbody>().setMass(50);
    for (int i = 0; i < 600; ++i) {
      t.drive(i < 300 ? 20000.f : -20000.f);
      w.tick(FrameTime::kFixedStep);
      for (Rigidbody* b : t.wheels) {
        const Vec3 p = b->transform().position();
        trace.insert(trace.end(), {p.x, p.y, p.z});
      }
      const Vec3 cp = crate.transform().position();
      trace.insert(trace.end(), {cp.x, cp.y, cp.z, t.guide->speed()});
    }
  };
  Trace a, b;
  run(a);
  run(b);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

}  // namespace
