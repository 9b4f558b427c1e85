#pragma once
// A world with physics, an event recorder and a test train for the physics tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/FrameTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RailGuide.h"
#include "platform/physics/RailTrack.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rh::test {

// Writes "<own object> enter|exit|hit <other collider's object>" lines.
class Recorder : public Component {
  RH_COMPONENT(Recorder)
 public:
  std::vector<std::string>* log = nullptr;
  std::vector<Collision> hits;
  bool otherWasDestroyed = false;
  void onTriggerEnter(Collider& other) override { write("enter", other); }
  void onTriggerExit(Collider& other) override {
    if (other.isDestroyed()) otherWasDestroyed = true;
    write("exit", other);
  }
  void onCollisionBegin(const Collision& c) override {
    hits.push_back(c);
    write("hit", *c.collider);
  }

 private:
  void write(const char* what, const Collider& other) {
    if (log) log->push_back(name() + " " + what + " " + other.name());
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { physics = &world.addSystem(std::make_unique<PhysicsSystem>()); }

  // One frame of exactly one physics step.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.tick(FrameTime::kFixedStep);
  }
  Recorder& record(GameObject& o) {
    auto& r = o.addComponent<Recorder>();
    r.log = &events;
    return r;
  }
  std::vector<std::string> takeEvents() {
    auto e = events;
    events.clear();
    return e;
  }
  GameObject& box(const std::string& name, const Vec3& pos, const Vec3& size, bool trigger = false) {
    GameObject& o = world.createObject(name);
    o.transform().setPosition(pos);
    auto& b = o.addComponent<BoxCollider>();
    b.setSize(size);
    b.setTrigger(trigger);
    return o;
  }

  World world;
  PhysicsSystem* physics = nullptr;
  std::vector<std::string> events;
};

// An engine and `cars` - 1 compartments, each a box body with four wheel
// bodies (radius 0.5, 0.75 off the centre line) as children, on a "Train"
// object at `pose`, the engine in front. The centre line is at the pose's
// height; wheels stand on it.
struct TestTrain {
  static constexpr float kWheelRadius = 0.5f;
  static constexpr float kGauge = 1.5f;
  static constexpr float kCarSpacing = 10.f;
  static constexpr float kBogieDistance = 5.6f;
  static constexpr float kCarMass = 2000.f;
  static constexpr float kWheelMass = 250.f;

  GameObject* root = nullptr;
  RailGuide* guide = nullptr;
  std::vector<Rigidbody*> cars;
  std::vector<Rigidbody*> wheels;  // four per car, the engine's first
  Rigidbody* engine() const { return cars.front(); }
  float totalMass() const { return cars.size() * kCarMass + wheels.size() * kWheelMass; }

  static TestTrain build(World& world, const Vec3& position, const Quat& rotation, int carCount = 5,
                         float maxWheelAngularVelocity = 50.f) {
    TestTrain t;
    t.root = &world.createObject("Train");
    t.root->transform().setPositionAndRotation(position, rotation);
    t.guide = &t.root->addComponent<RailGuide>();
    for (int i = 0; i < carCount; ++i) {
      GameObject& car = world.createObject(i == 0 ? "Engine" : "Compartment" + std::to_string(i), &t.root->transform());
      car.transform().setLocalPosition({0, 2.f, -kCarSpacing * static_cast<float>(i)});
      auto& box = car.addComponent<BoxCollider>();
      box.setSize({2.f, 2.5f, 8.f});
      auto& body = car.addComponent<Rigidbody>();
      body.setMass(kCarMass);
      t.cars.push_back(&body);
      t.guide->addCar(body, kBogieDistance);
      int w = 0;
      for (float z : {0.5f * kBogieDistance, -0.5f * kBogieDistance})
        for (float x : {-0.5f * kGauge, 0.5f * kGauge}) {
          GameObject& wheel = world.createObject(car.name() + "Wheel" + std::to_string(w++), &car.transform());
          wheel.transform().setLocalPosition({x, kWheelRadius - 2.f, z});
          wheel.addComponent<SphereCollider>().setRadius(kWheelRadius);
          auto& wb = wheel.addComponent<Rigidbody>();
          wb.setMass(kWheelMass);
          wb.setMaxAngularVelocity(maxWheelAngularVelocity);
          t.wheels.push_back(&wb);
          t.guide->addWheel(wb, kWheelRadius);
        }
    }
    return t;
  }

  // Torque about each of the engine's wheel axles, as the train's motor does.
  void drive(float torque) const {
    for (size_t i = 0; i < 4 && i < wheels.size(); ++i) wheels[i]->addRelativeTorque({torque, 0, 0});
  }
};

}  // namespace rh::test
