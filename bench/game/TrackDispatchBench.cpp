// What the track's volumes cost a physics step: a train of an engine and two
// cars running at 25 m/s down a 12 km line with 500 trigger volumes, each
// 60 m long and 20 m after the one before, so the engine is always inside
// three and enters and leaves one every 0.8 s, each entry and exit going
// through the dispatcher on the engine. The same line without the volumes is
// the baseline; the difference is the dispatch. Target: 0.05 ms a step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/Enumerations.h"
#include "platform/engine/FrameTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RailGuide.h"
#include "platform/physics/RailTrack.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "train/TrainCollisionHandler.h"
#include "train/TriggerPropertiesForTrain.h"

namespace {

using namespace rh;

constexpr int kVolumes = 500;
constexpr float kVolumeLength = 60, kVolumeSpacing = 20;

struct Line {
  std::unique_ptr<World> world = std::make_unique<World>();
  PhysicsSystem* physics = nullptr;
  RailGuide* guide = nullptr;
  TrainCollisionHandler* engine = nullptr;
};

Line buildLine(int volumes) {
  Log::setEchoToStderr(false);
  Line line;
  World& w = *line.world;
  line.physics = &w.addSystem(std::make_unique<PhysicsSystem>());
  w.createObject("Line").addComponent<RailTrack>().addStraight({}, 12000);

  // Kinds whose owners are not in this world, so each entry costs the
  // lookup and the dispatch and nothing after it.
  const eTRIGGER_STATE kinds[] = {eTRIGGER_STATE::SpeedLimiter, eTRIGGER_STATE::None, eTRIGGER_STATE::StaticCameraEntry,
                                  eTRIGGER_STATE::TunnelStaticCameraExit, eTRIGGER_STATE::SnowEffectOn};
  GameObject& root = w.createObject("Volumes");
  for (int i = 0; i < volumes; ++i) {
    GameObject& v = w.createObject("Volume" + std::to_string(i), &root.transform());
    v.transform().setPosition({0, 2, 20 + kVolumeSpacing * static_cast<float>(i) + kVolumeLength / 2});
    auto& box = v.addComponent<BoxCollider>();
    box.setSize({6, 5, kVolumeLength});
    box.setTrigger(true);
    v.addComponent<TriggerPropertiesForTrain>().mTriggerState = kinds[i % 5];
  }

  GameObject& train = w.createObject("Train");
  train.transform().setPosition({0, 0, 62});
  line.guide = &train.addComponent<RailGuide>();
  for (int c = 0; c < 3; ++c) {
    GameObject& car = w.createObject(c == 0 ? "Engine" : "Compartment" + std::to_string(c), &train.transform());
    car.transform().setLocalPosition({0, 2, -20.f * static_cast<float>(c)});
    car.addComponent<BoxCollider>().setSize({2.9f, 3, 18});
    auto& body = car.addComponent<Rigidbody>();
    body.setMass(20000);
    line.guide->addCar(body, 12);
    auto& handler = car.addComponent<TrainCollisionHandler>();
    handler.IsEngine = c == 0;
    if (c == 0) line.engine = &handler;
    for (int k = 0; k < 4; ++k) {
      GameObject& wheel = w.createObject("Wheel", &car.transform());
      wheel.transform().setLocalPosition({k % 2 ? 0.75f : -0.75f, -1.5f, k < 2 ? 6.f : -6.f});
      wheel.addComponent<SphereCollider>().setRadius(0.46f);
      auto& wb = wheel.addComponent<Rigidbody>();
      wb.setMass(2500);
      wb.setMaxAngularVelocity(60);
      line.guide->addWheel(wb, 0.46f);
    }
  }
  w.tick(FrameTime::kFixedStep);
  line.guide->setSpeed(25);
  for (int i = 0; i < 50; ++i) w.tick(FrameTime::kFixedStep);
  return line;
}

void run(benchmark::State& state, int volumes) {
  Line line = buildLine(volumes);
  int steps = 0;
  for (auto _ : state) {
    // Back to the start before the train runs off the volumes.
    if (++steps == 20000) {
      state.PauseTiming();
      line = buildLine(volumes);
      steps = 0;
      state.ResumeTiming();
    }
    line.world->tick(FrameTime::kFixedStep);
  }
  if (!line.guide->isOnTrack()) state.SkipWithError("the train is not on the track");
  state.counters["volumes"] = volumes;
}

void BM_TrackStepWithoutVolumes(benchmark::State& state) { run(state, 0); }
void BM_TrackStepWith500Volumes(benchmark::State& state) { run(state, kVolumes); }
BENCHMARK(BM_TrackStepWithoutVolumes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrackStepWith500Volumes)->Unit(benchmark::kMicrosecond);

}  // namespace
