#include "frontend/FrontEndBenchmark.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/GlobalVariables.h"
#include "frontend/LoadingPage.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/runner/App.h"
#include "platform/ui/Image.h"

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Milliseconds since the process was started by the system.
double msSinceLaunch() {
  std::ifstream stat("/proc/self/stat"), up("/proc/uptime");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  // Field 22 (start time in clock ticks after boot) is the 20th after the name.
  size_t at = close + 2;
  for (int field = 3; field < 22 && at != std::string::npos; ++field) at = text.find(' ', at) + 1;
  const double startTicks = std::stod(text.substr(at));
  double uptime = 0;
  up >> uptime;
  return (uptime - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0;
}

float barFill(const rh::World&) {
  const LoadingPage* page = rh::World::current() ? rh::World::current()->findObjectOfType<LoadingPage>() : nullptr;
  const rh::Image* bar = page ? page->_ProgressBarSlider.get() : nullptr;
  return bar ? bar->fillAmount : -1;
}

}  // namespace

int runFrontEndBenchmark(rh::App& app) {
  rh::World& world = app.world();
  const float dt = static_cast<float>(app.options().dt);
  const bool windowed = !app.options().headless;
  rh::Log::setEchoToStderr(false);

  const double readyMs = msSinceLaunch();
  if (!world.loadScene("TitlePage")) return 1;
  world.tick(dt);  // the title's first frame, drawn with a window
  const double titleMs = msSinceLaunch();

  // As a player comes to a level: a second on the menu, then the loading page.
  if (!world.loadScene("GameUI")) return 1;
  for (int i = 0; i < 60; ++i) world.tick(dt);
  const std::string target = "Level1";
  GlobalVariables::sSceneToBeLoaded = target;
  if (!world.loadScene("LoadingPage")) return 1;
  auto last = Clock::now();
  const auto begin = last;
  double longestFrame = 0, emptyMs = 0;
  bool loading = false;
  long frames = 0, levelFrames = 0;
  // Until the level's first frame is on screen: the loading page's last
  // picture stays up until then, through the frame that makes the level
  // active, which draws nothing.
  while (levelFrames < 1 && !world.quitRequested() && msBetween(begin, Clock::now()) < 120000) {
    world.tick(dt);
    ++frames;
    const auto now = Clock::now();
    const float fill = barFill(world);
    if (std::getenv("RAILHEAD_BENCH_FRAMES"))
      std::printf("frame %ld  %.1f ms  fill %.3f  scene %s\n", frames, msBetween(last, now), fill, world.activeSceneName().c_str());
    if (!loading && fill > 0) {
      loading = true;
      emptyMs = msBetween(begin, now);
    }
    if (loading) longestFrame = std::max(longestFrame, msBetween(last, now));
    if (world.activeSceneName() == target && !world.sceneChangedThisFrame()) ++levelFrames;
    last = now;
  }
  rh::Log::setEchoToStderr(true);
  std::printf("front end       %s\n", windowed ? "window" : "headless");
  std::printf("title drawn     %.0f ms after launch (%.0f ms to start the game and open the window)\n", titleMs, readyMs);
  std::printf("loading %s  bar empty for %.0f ms (by design), then moving; %ld frames to the level's first\n",
              target.c_str(), emptyMs, frames);
  std::printf("bar frozen      %.1f ms at most (the longest frame from the bar's first move to the level's first frame)\n",
              longestFrame);
  return levelFrames > 0 ? 0 : 1;
}
