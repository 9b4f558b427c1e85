// One physics step of a level-sized world: the player's train of five cars
// on twenty wheel bodies running flat out on a looped line, two other trains
// moved by script, 300 trigger volumes along the line and 2,000 static
// colliders (the line's beds and the scenery around it). Target: 1 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/engine/FrameTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RailGuide.h"
#include "platform/physics/RailTrack.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace rh;

// Runs back and forth along +Z, as the other trains on their waypoints do.
class Shuttle final : public Component {
  RH_COMPONENT(Shuttle)
 public:
  float speed = 8, from = 0, to = 600;
  void onUpdate() override {
    Vec3 p = transform().position();
    p.z += speed * world().time().deltaTime;
    if (p.z > to || p.z < from) speed = -speed;
    transform().setPosition(p);
  }
};

struct Level {
  std::unique_ptr<World> world = std::make_unique<World>();
  PhysicsSystem* physics = nullptr;
  RailGuide* guide = nullptr;
  std::vector<Rigidbody*> driven;
  int statics = 0, triggers = 0;
};

// A loop: two straights of 800 and two half circles of radius 120, in pieces
// of 50 units and 15 degrees, each with its bed as a gate box.
RailTrack& buildLoop(World& w, int& statics) {
  GameObject& root = w.createObject("Line");
  auto& t = root.addComponent<RailTrack>();
  RailPose p{};
  auto add = [&](int piece) {
    t.addGateBox(piece, root.transform(), "Bed" + std::to_string(piece), 3.f, 0.3f);
    ++statics;
    p = t.pieceEnd(piece);
  };
  for (int half = 0; half < 2; ++half) {
    for (int i = 0; i < 16; ++i) add(t.addStraight(p, 50));
    for (int i = 0; i < 12; ++i) add(t.addArc(p, 120, 15, RailTurn::Right));
  }
  return t;
}

Level buildLevel() {
  Log::setEchoToStderr(false);
  Level lv;
  World& w = *lv.world;
  lv.physics = &w.addSystem(std::make_unique<PhysicsSystem>());
  RailTrack& line = buildLoop(w, lv.statics);
  const float lineLength = 2 * 800 + 2 * 120 * 3.14159265f;

  // Trigger volumes every few units along the line: speed limits, horn
  // zones, stations (boxes) and switch offers (spheres of radius 1.5).
  for (int i = 0; i < 300; ++i) {
    const float d = lineLength * (static_cast<float>(i) + 0.5f) / 300.f;
    // Walk the pieces to the distance.
    float left = d;
    int piece = 0;
    while (piece < line.pieceCount() - 1 && left > line.piece(piece).length()) left -= line.piece(piece++).length();
    const RailPoint at = line.pointAt(piece, left);
    GameObject& v = w.createObject("Volume" + std::to_string(i));
    v.transform().setPositionAndRotation(at.position + Vec3(0, 2, 0), lookRotation(at.tangent));
    if (i % 4 == 0) {
      auto& s = v.addComponent<SphereCollider>();
      s.setRadius(1.5f);
      s.setTrigger(true);
    } else {
      auto& b = v.addComponent<BoxCollider>();
      b.setSize({6, 5, i % 4 == 1 ? 0.2f : 12.f});
      b.setTrigger(true);
    }
    ++lv.triggers;
  }

  // Scenery: poles and platforms beside the line, houses and trees further out.
  Random::seed(7);
  while (lv.statics < 2000) {
    const int piece = Random::range(0, line.pieceCount());
    const RailPoint at = line.pointAt(piece, Random::range(0.f, line.piece(piece).length()));
    const Vec3 side = glm::normalize(glm::cross(kUp, at.tangent));
    const bool near = Random::range(0, 10) < 3;
    const float off = (Random::range(0, 2) ? 1.f : -1.f) * (near ? Random::range(3.f, 5.f) : Random::range(10.f, 80.f));
    GameObject& o = w.createObject("Scenery" + std::to_string(lv.statics));
    o.transform().setPositionAndRotation(at.position + side * off + Vec3(0, 1, 0), lookRotation(at.tangent));
    o.addComponent<BoxCollider>().setSize(near ? Vec3(0.4f, 4, 0.4f) : Vec3(6, 5, 8));
    ++lv.statics;
  }

  // The player's train: an engine and four cars, four wheel bodies each.
  GameObject& train = w.createObject("Train");
  train.transform().setPosition({0, 0, 100});
  lv.guide = &train.addComponent<RailGuide>();
  for (int c = 0; c < 5; ++c) {
    GameObject& car = w.createObject(c == 0 ? "Engine" : "Compartment" + std::to_string(c), &train.transform());
    car.transform().setLocalPosition({0, 2, -10.f * static_cast<float>(c)});
    car.addComponent<BoxCollider>().setSize({2, 2.5f, 8});
    auto& body = car.addComponent<Rigidbody>();
    body.setMass(2000);
    lv.guide->addCar(body, 5.6f);
    for (int k = 0; k < 4; ++k) {
      GameObject& wheel = w.createObject("Wheel", &car.transform());
      wheel.transform().setLocalPosition({k % 2 ? 0.75f : -0.75f, -1.5f, k < 2 ? 2.8f : -2.8f});
      wheel.addComponent<SphereCollider>().setRadius(0.5f);
      auto& wb = wheel.addComponent<Rigidbody>();
      wb.setMass(250);
      wb.setMaxAngularVelocity(50);
      lv.guide->addWheel(wb, 0.5f);
      if (c == 0) lv.driven.push_back(&wb);
    }
  }

  // Two other trains on a parallel line, moved by script.
  for (int a = 0; a < 2; ++a) {
    GameObject& other = w.createObject("AITrain" + std::to_string(a));
    other.transform().setPosition({a ? -8.f : 8.f, 2, 50.f + 300.f * static_cast<float>(a)});
    other.addComponent<Shuttle>().speed = a ? -8.f : 8.f;
    for (int c = 0; c < 5; ++c) {
      GameObject& car = w.createObject("Car", &other.transform());
      car.setTag("Obstacle");
      car.transform().setLocalPosition({0, 0, -10.f * static_cast<float>(c)});
      car.addComponent<BoxCollider>().setSize({2, 2.5f, 8});
      car.addComponent<Rigidbody>().setKinematic(true);
    }
  }
  w.tick(FrameTime::kFixedStep);
  lv.guide->setSpeed(25);  // flat out
  return lv;
}

void BM_PhysicsStepLevel(benchmark::State& state) {
  Level lv = buildLevel();
  World& w = *lv.world;
  // Settle into the run.
  for (int i = 0; i < 50; ++i) w.tick(FrameTime::kFixedStep);
  for (auto _ : state) {
    for (Rigidbody* wheel : lv.driven) wheel->addRelativeTorque({20000, 0, 0});
    lv.physics->onPhysicsStep(w, FrameTime::kFixedStep);
    lv.physics->onAfterPhysicsStep(w);
  }
  const PhysicsSystem::Stats s = lv.physics->stats();
  state.counters["colliders"] = static_cast<double>(s.colliders);
  state.counters["bodies"] = static_cast<double>(s.bodies);
  state.counters["pairs"] = static_cast<double>(s.contactPairs);
  state.counters["substeps"] = s.substeps;
  state.counters["speed"] = lv.guide->speed();
  if (!lv.guide->isOnTrack()) state.SkipWithError("the train is not on the track");
}
BENCHMARK(BM_PhysicsStepLevel)->Unit(benchmark::kMicrosecond);

// The same, as the frame runs it: scripts, the step and the events.
void BM_FrameWithPhysicsLevel(benchmark::State& state) {
  Level lv = buildLevel();
  World& w = *lv.world;
  for (int i = 0; i < 50; ++i) w.tick(FrameTime::kFixedStep);
  for (auto _ : state) {
    for (Rigidbody* wheel : lv.driven) wheel->addRelativeTorque({20000, 0, 0});
    w.tick(FrameTime::kFixedStep);
  }
}
BENCHMARK(BM_FrameWithPhysicsLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
