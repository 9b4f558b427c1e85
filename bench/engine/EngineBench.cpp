// Engine overhead of one frame: 10,000 objects, each with a component that
// takes part in every phase but does almost nothing.
#include <benchmark/benchmark.h>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace {

class Spinner final : public rh::Component {
  RH_COMPONENT(Spinner)
 public:
  float angle = 0;
  static void registerMethods(rh::Methods<Spinner>& m) { m.add("Again", &Spinner::Again); }
  void onStart() override { invoke("Again", 0.5f); }
  // Keeps a delayed call pending on every object, as busy scenes do.
  void Again() { invoke("Again", 0.5f); }
  void onUpdate() override { angle += 1.f; }
  void onLateUpdate() override { angle *= 0.999f; }
  void onFixedUpdate() override { angle += 0.5f; }
};

void BM_FrameWith10kObjects(benchmark::State& state) {
  rh::Log::setEchoToStderr(false);
  rh::World world;
  for (int i = 0; i < 10000; ++i) {
    rh::GameObject& o = world.createObject("Object" + std::to_string(i));
    o.addComponent<Spinner>();
  }
  world.tick(1.f / 60.f);
  for (auto _ : state) world.tick(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10kObjects)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroy1000Objects(benchmark::State& state) {
  rh::World world;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) world.createObject("Temp").addComponent<Spinner>();
    for (rh::GameObject* o : world.rootObjects()) world.destroy(*o);
    world.tick(1.f / 60.f);
  }
}
BENCHMARK(BM_CreateAndDestroy1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
