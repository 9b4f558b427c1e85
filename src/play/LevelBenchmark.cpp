#include "play/LevelBenchmark.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "core/GlobalVariables.h"
#include "play/GamePlayManager.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/runner/App.h"
#include "platform/ui/Slider.h"
#include "train/TrainMovementScript.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

long peakMemoryKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;  // KiB on Linux
}

}  // namespace

int runLevelBenchmark(rh::App& app) {
  rh::World& world = app.world();
  const std::string scene = app.options().scene.empty() ? "Level1" : app.options().scene;
  const bool windowed = !app.options().headless;
  const double simulated = app.options().seconds.value_or(60.0);
  const float dt = static_cast<float>(app.options().dt);
  rh::Log::setEchoToStderr(false);

  const auto buildStart = Clock::now();
  if (!world.loadScene(scene)) return 1;
  const double buildSeconds = secondsSince(buildStart);

  // Full throttle once driving starts, as a player pushing the lever would.
  long frames = 0;
  double simTime = 0;
  int maxSpeed = 0;
  double triangles = 0, drawCalls = 0;
  const rh::RenderSystem* render = rh::RenderSystem::of(world);
  const auto runStart = Clock::now();
  while (simTime < simulated && !world.quitRequested()) {
    if (GamePlayManager* gm = GamePlayManager::Instance())
      if (rh::Slider* s = gm->_gAccelSlider.get()) s->setValue(s->maxValue);
    world.tick(dt);
    simTime += dt;
    ++frames;
    if (render) {
      triangles += static_cast<double>(render->stats().triangles);
      drawCalls += static_cast<double>(render->stats().drawCalls);
    }
    if (TrainMovementScript* t = TrainMovementScript::Instance())
      maxSpeed = std::max(maxSpeed, static_cast<int>(t->m_fTrainSpeed));
  }
  const double runSeconds = secondsSince(runStart);
  rh::Log::setEchoToStderr(true);

  std::printf("scene           %s (%s)\n", scene.c_str(), windowed ? "window" : "headless");
  std::printf("scene build     %.1f ms\n", buildSeconds * 1000.0);
  std::printf("simulated       %.1f s in %.2f s of real time: %.1fx real time\n", simTime, runSeconds,
              simTime / runSeconds);
  std::printf("frames          %ld, %.1f per second\n", frames, frames / runSeconds);
  if (render && frames > 0)
    std::printf("drawn           %.0f triangles in %.0f draw calls per frame\n", triangles / static_cast<double>(frames),
                drawCalls / static_cast<double>(frames));
  std::printf("top speed       %d\n", maxSpeed);
  std::printf("peak memory     %.1f MB\n", peakMemoryKiB() / 1024.0);
  std::printf("state at end    %s\n", enumName(GlobalVariables::mGameState).c_str());
  return 0;
}
