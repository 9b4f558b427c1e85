// Frames per second of the real renderer at 1280 x 800 on whatever GL the
// machine has (Mesa's llvmpipe in CI, through SDL_VIDEODRIVER=offscreen when
// there is no display), for objects of 100 triangles each, lit by a sun with
// fog and a sky. Frames follow each other as in the game's loop, so the GPU
// may draw one frame while the next is being prepared. Moving objects move
// every frame; copies of one mesh in one material are drawn together.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/MeshBuilders.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"

namespace {

using namespace rh;

enum class Layout { FieldInView, AlongTheLine };

// A closed cylinder of 25 segments: 50 side and 50 cap triangles.
std::shared_ptr<const MeshData> hundredTriangles() {
  return std::make_shared<const MeshData>(mesh::cylinder(0.8f, 2.f, 25));
}

void addSkyAndSun(World& w, float fogDensity) {
  auto& settings = w.createObject("RenderSettings").addComponent<RenderSettings>();
  settings.fog = true;
  settings.fogDensity = fogDensity;
  settings.fogColor = {0.75f, 0.8f, 0.86f, 1};
  settings.skybox = std::make_shared<Material>("Sky");
  settings.skybox->shader = ShaderKind::Sky;
  GameObject& sun = w.createObject("Sun");
  sun.transform().setEulerAngles({40, 30, 0});
  sun.addComponent<Light>().type = LightType::Directional;
}

// Every object in view at once: a field of 50 columns seen from above its
// near edge, in four materials.
void buildField(World& w, int objects, bool isStatic) {
  addSkyAndSun(w, 0.006f);
  GameObject& cam = w.createObject("Camera");
  cam.transform().setPosition({0, 30, -40});
  cam.transform().lookAt(Vec3{0, 0, 60});
  cam.addComponent<Camera>().fieldOfView = 70;
  auto mesh = hundredTriangles();
  const Color colours[4] = {{0.8f, 0.3f, 0.2f, 1}, {0.3f, 0.6f, 0.3f, 1}, {0.3f, 0.4f, 0.8f, 1}, {0.8f, 0.7f, 0.3f, 1}};
  MaterialPtr materials[4];
  for (int i = 0; i < 4; ++i) materials[i] = std::make_shared<Material>("M" + std::to_string(i), colours[i]);
  for (int i = 0; i < objects; ++i) {
    GameObject& o = w.createObject("Object");
    const int col = i % 50, row = i / 50;
    o.transform().setPosition({(static_cast<float>(col) - 24.5f) * 2.4f, 1.f, static_cast<float>(row) * 3.f});
    o.addComponent<MeshRenderer>(mesh, materials[i % 4]).isStatic = isStatic;
  }
}

// The objects as a level lays out its scenery: both sides of a line 1.6 km
// long, seen from the cab at its start, on a layer the follow camera culls
// beyond 200 m.
void buildLine(World& w, int objects) {
  addSkyAndSun(w, 0.008f);
  GameObject& cam = w.createObject("Camera");
  cam.transform().setPosition({0, 4, -5});
  cam.transform().lookAt(Vec3{0, 2, 100});
  auto& camera = cam.addComponent<Camera>();
  camera.layerCullDistances[9] = 200;
  auto mesh = hundredTriangles();
  auto material = std::make_shared<Material>("Scenery", Color{0.4f, 0.6f, 0.3f, 1});
  for (int i = 0; i < objects; ++i) {
    GameObject& o = w.createObject("Scenery");
    o.setLayer(9);
    const float side = i % 2 ? 1.f : -1.f;
    o.transform().setPosition({side * (6.f + static_cast<float>(i % 7)), 1.f, static_cast<float>(i / 2) * 1.6f});
    o.addComponent<MeshRenderer>(mesh, material).isStatic = true;
  }
}

void runFrames(benchmark::State& state, Layout layout, bool isStatic) {
  Log::setEchoToStderr(false);
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  World world;
  WindowSettings ws;
  ws.vsync = false;
  auto system = RenderSystem::open(ws);
  if (!system) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  RenderSystem& render = world.addSystem(std::move(system));
  const int objects = static_cast<int>(state.range(0));
  if (layout == Layout::FieldInView)
    buildField(world, objects, isStatic);
  else
    buildLine(world, objects);
  for (int i = 0; i < 3; ++i) world.tick(1.f / 60.f);  // batches merged, buffers uploaded
  render.finishFrame();
  std::vector<MeshRenderer*> moving;
  if (!isStatic)
    for (MeshRenderer* r : world.componentsOfType<MeshRenderer>()) moving.push_back(r);
  float t = 0;
  for (auto _ : state) {
    t += 1.f / 60.f;
    for (size_t i = 0; i < moving.size(); ++i)
      moving[i]->transform().setEulerAngles({0, t * 90.f + static_cast<float>(i), 0});
    world.tick(1.f / 60.f);
  }
  render.finishFrame();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawnTriangles"] = static_cast<double>(render.stats().triangles);
  state.counters["drawCalls"] = static_cast<double>(render.stats().drawCalls);
}

void BM_FrameStaticObjectsInView(benchmark::State& state) { runFrames(state, Layout::FieldInView, true); }
void BM_FrameMovingObjectsInView(benchmark::State& state) { runFrames(state, Layout::FieldInView, false); }
void BM_FrameStaticObjectsAlongTheLine(benchmark::State& state) { runFrames(state, Layout::AlongTheLine, true); }

// 2,000 objects make the 200,000 triangles of a busy level; 500 a quiet one.
BENCHMARK(BM_FrameStaticObjectsInView)->Arg(2000)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_FrameMovingObjectsInView)->Arg(2000)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_FrameStaticObjectsAlongTheLine)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
