#include "play/LevelBenchmark.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content/level/SceneryStreamer.h"
#include "core/GlobalVariables.h"
#include "play/GamePlayManager.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/runner/App.h"
#include "platform/ui/Slider.h"
#include "train/PatternManager.h"
#include "train/TrainMovementScript.h"

namespace {

// Sets of ordinary frames the hand-overs' frames are set against.
constexpr size_t kOrdinaryDraws = 20;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

long peakMemoryKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;  // KiB on Linux
}

// Seconds since this process was started, from the kernel's record of it
// (clock ticks since boot, so good to a hundredth of a second): the time the
// loader and the libraries take before main counts too.
double secondsSinceLaunch() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  // Field 22 of the line is the start time; the text after the name starts at field 3.
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
}

// The calling thread's CPU time: what a frame cost, whatever else the
// machine ran meanwhile.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds used so far by the whole process (every thread of the
// rasteriser too) or by the calling thread alone.
double cpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  const auto k = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  std::nth_element(values.begin(), values.begin() + static_cast<long>(k), values.end());
  return values[k];
}

// A drive's frames: each one's time on the clock and in the main thread's
// CPU, and the frames that did some of a pattern hand-over's work.
struct FrameTimes {
  std::vector<double> clock, cpu;
  std::vector<size_t> handOvers;
};

bool writeFrameTimes(const std::string& path, const FrameTimes& t) {
  FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  size_t next = 0;  // the next hand-over frame
  for (size_t i = 0; i < t.clock.size(); ++i) {
    const bool handOver = next < t.handOvers.size() && t.handOvers[next] == i;
    if (handOver) ++next;
    std::fprintf(out, "%.9f %.9f %d\n", t.clock[i], t.cpu[i], handOver ? 1 : 0);
  }
  return std::fclose(out) == 0;
}

std::optional<FrameTimes> readFrameTimes(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  FrameTimes t;
  double clock = 0, cpu = 0;
  int handOver = 0;
  while (in >> clock >> cpu >> handOver) {
    if (handOver) t.handOvers.push_back(t.clock.size());
    t.clock.push_back(clock);
    t.cpu.push_back(cpu);
  }
  if (t.clock.empty()) return std::nullopt;
  return t;
}

// This run once more in a process of its own, started as this one was, that
// writes its frames to `path` and prints nothing.
bool driveInAnotherProcess(const std::string& path) {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> args;
  for (std::string a; std::getline(in, a, '\0');) args.push_back(a);
  if (args.empty()) return false;
  std::vector<std::string> kept{args.front()};
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--runs" || args[i] == "--frame-times") {
      ++i;  // with its value
      continue;
    }
    kept.push_back(args[i]);
  }
  kept.push_back("--frame-times");
  kept.push_back(path);
  std::vector<char*> argv;
  for (std::string& a : kept) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, "/proc/self/exe", &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Each frame's least time of the drives, or nothing when they did not go
// the same way (as many frames, the hand-overs' work on the same ones).
std::optional<FrameTimes> leastOf(const std::vector<FrameTimes>& drives) {
  if (drives.empty()) return std::nullopt;
  FrameTimes least = drives.front();
  for (const FrameTimes& d : drives) {
    if (d.clock.size() != least.clock.size() || d.handOvers != least.handOvers) return std::nullopt;
    for (size_t i = 0; i < d.clock.size(); ++i) {
      least.clock[i] = std::min(least.clock[i], d.clock[i]);
      least.cpu[i] = std::min(least.cpu[i], d.cpu[i]);
    }
  }
  return least;
}

// The hand-overs' frames against the median frame, on the clock and in CPU
// time, and the slowest of as many ordinary frames drawn the same way.
void reportHandOvers(const FrameTimes& t, size_t settled, float dt) {
  const std::vector<double>& frameSeconds = t.clock;
  const std::vector<double>& frameCpuSeconds = t.cpu;
  const std::vector<size_t>& handOvers = t.handOvers;
  if (handOvers.empty() || frameSeconds.size() <= settled) return;
  const std::vector<double> steady(frameSeconds.begin() + static_cast<long>(settled), frameSeconds.end());
  // Each frame of a hand-over's work and the one after it, where work it
  // set going lands (the physics of a pattern moved); in time on the clock
  // and in the main thread's CPU time, which a busy machine does not swell.
  std::vector<size_t> looked;
  for (const size_t f : handOvers)
    for (size_t i = f; i < std::min(f + 2, frameSeconds.size()); ++i)
      if (looked.empty() || looked.back() < i) looked.push_back(i);
  auto slowestOf = [&looked](const std::vector<double>& times, long shift) {
    double s = 0;
    for (const size_t f : looked) s = std::max(s, times[static_cast<size_t>(static_cast<long>(f) + shift)]);
    return s;
  };
  const double slowest = slowestOf(frameSeconds, 0), slowestCpu = slowestOf(frameCpuSeconds, 0);
  const std::vector<double> steadyCpu(frameCpuSeconds.begin() + static_cast<long>(settled), frameCpuSeconds.end());
  const double median = percentile(steady, 0.5), medianCpu = percentile(steadyCpu, 0.5);
  std::printf("hand-overs      %zu frames of their work; the slowest of them or the frame after %.3f ms, %.2fx the median\n",
              handOvers.size(), slowest * 1000.0, median > 0 ? slowest / median : 0.0);
  std::printf("  in CPU time   the slowest %.3f ms, %.2fx the median frame's %.3f ms\n", slowestCpu * 1000.0,
              medianCpu > 0 ? slowestCpu / medianCpu : 0.0, medianCpu * 1000.0);
  // An ordinary frame is slow now and then too, and the slowest of many is
  // slower than the slowest of few. The same frames moved a whole number of
  // 3 s away (where the physics steps fall the same), clear of the start
  // and of every hand-over, show the slowest of as many frames without one.
  std::vector<char> isLooked(frameSeconds.size(), 0);
  for (const size_t f : looked) isLooked[f] = 1;
  const long frameCount = static_cast<long>(frameSeconds.size());
  const long every = std::max(1L, std::lround(3.0 / dt));
  std::vector<double> drawn, drawnCpu;
  for (long j = 1; drawn.size() < kOrdinaryDraws && j * every < frameCount; ++j)
    for (const long shift : {j * every, -j * every}) {
      const bool clear = std::all_of(looked.begin(), looked.end(), [&](size_t f) {
        const long g = static_cast<long>(f) + shift;
        return g >= static_cast<long>(settled) && g < frameCount && !isLooked[static_cast<size_t>(g)];
      });
      if (!clear || drawn.size() >= kOrdinaryDraws) continue;
      drawn.push_back(slowestOf(frameSeconds, shift));
      drawnCpu.push_back(slowestOf(frameCpuSeconds, shift));
    }
  if (!drawn.empty()) {
    std::sort(drawn.begin(), drawn.end());
    std::sort(drawnCpu.begin(), drawnCpu.end());
    const size_t mid = drawn.size() / 2;
    std::printf("  ordinary      as many frames as spaced, %zu draws: the slowest %.3f ms in the middle draw, %.2fx the median "
                "(%.3f-%.3f), %.3f ms of CPU (%.3f-%.3f)\n",
                drawn.size(), drawn[mid] * 1000.0, median > 0 ? drawn[mid] / median : 0.0, drawn.front() * 1000.0,
                drawn.back() * 1000.0,
                drawnCpu[mid] * 1000.0, drawnCpu.front() * 1000.0, drawnCpu.back() * 1000.0);
  }
}

}  // namespace

int runLevelBenchmark(rh::App& app) {
  rh::World& world = app.world();
  const std::string scene = app.options().scene.empty() ? "Level1" : app.options().scene;
  const bool windowed = !app.options().headless;
  const double simulated = app.options().seconds.value_or(60.0);
  const float dt = static_cast<float>(app.options().dt);
  const int runs = app.options().runs;
  if (runs > 1 && windowed) {
    std::fprintf(stderr, "--runs is for a --headless bench\n");
    return 2;
  }
  // The other drives first, one after another, so that none shares the cores.
  std::vector<FrameTimes> others;
  for (int r = 1; r < runs; ++r) {
    char path[] = "/tmp/railhead-frames-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
      std::fprintf(stderr, "--runs: no temporary file for the frames of another drive\n");
      return 1;
    }
    close(fd);
    const bool driven = driveInAnotherProcess(path);
    std::optional<FrameTimes> t = driven ? readFrameTimes(path) : std::nullopt;
    unlink(path);
    if (!t) {
      std::fprintf(stderr, "--runs: drive %d of %d failed\n", r, runs);
      return 1;
    }
    others.push_back(std::move(*t));
  }
  rh::Log::setEchoToStderr(false);

  const auto buildStart = Clock::now();
  if (!world.loadScene(scene)) return 1;
  const double buildSeconds = secondsSince(buildStart);

  // Full throttle once driving starts, as a player pushing the lever would,
  // unless the autopilot drives (the endless track wants its limits kept).
  const bool fullThrottle = !app.options().autopilot;
  long frames = 0;
  double simTime = 0;
  int maxSpeed = 0;
  double triangles = 0, drawCalls = 0, scale = 0;
  rh::RenderSystem* render = rh::RenderSystem::of(world);
  if (render) render->countShading();
  double firstFrameAfterLaunch = -1;
  FrameTimes drive;
  std::vector<double>& frameSeconds = drive.clock;
  std::vector<double>& frameCpuSeconds = drive.cpu;
  std::vector<size_t>& handOvers = drive.handOvers;  // frames of the endless track's pattern hand-overs
  std::vector<size_t> streamed;   // frames that put an area of land into the scene or let one go
  auto areasMoved = [&world] {
    size_t n = 0;
    for (const SceneryStreamer* s : world.componentsOfType<SceneryStreamer>()) n += s->piecesPlaced() + s->areasLetGo();
    return n;
  };
  frameSeconds.reserve(static_cast<size_t>(simulated / dt) + 1);
  frameCpuSeconds.reserve(frameSeconds.capacity());
  const auto runStart = Clock::now();
  const double cpuStart = cpuSeconds(RUSAGE_SELF), mainCpuStart = cpuSeconds(RUSAGE_THREAD);
  while (simTime < simulated && !world.quitRequested()) {
    if (GamePlayManager* gm = GamePlayManager::Instance(); gm && fullThrottle)
      if (rh::Slider* s = gm->_gAccelSlider.get()) s->setValue(s->maxValue);
    const PatternManager* patterns = PatternManager::Instance();
    const int placedBefore = patterns ? patterns->patternsPlaced : 0;
    const int inUseBefore = patterns ? patterns->patternInUse() : 0;
    const size_t movedBefore = areasMoved();
    const int workBefore = patterns ? patterns->handOverWork : 0;
    const double frameCpuStart = threadCpuSeconds();
    const auto frameStart = Clock::now();
    world.tick(dt);
    frameSeconds.push_back(secondsSince(frameStart));
    frameCpuSeconds.push_back(threadCpuSeconds() - frameCpuStart);
    if (areasMoved() != movedBefore) streamed.push_back(frameSeconds.size() - 1);
    // A hand-over is every frame that does some of its work (making the
    // pattern ahead ready, a step a frame, and handing over to it), and the
    // frame the train comes onto a new pattern and its look is put up.
    if (const PatternManager* after = PatternManager::Instance(); after && after == patterns)
      if (after->patternsPlaced != placedBefore || after->patternInUse() != inUseBefore ||
          after->handOverWork != workBefore)
        handOvers.push_back(frameSeconds.size() - 1);
    if (frames == 0) firstFrameAfterLaunch = secondsSinceLaunch();
    simTime += dt;
    ++frames;
    if (render) {
      triangles += static_cast<double>(render->stats().triangles);
      drawCalls += static_cast<double>(render->stats().drawCalls);
      scale += render->stats().renderScale;
    }
    if (TrainMovementScript* t = TrainMovementScript::Instance())
      maxSpeed = std::max(maxSpeed, static_cast<int>(t->m_fTrainSpeed));
  }
  const double runSeconds = secondsSince(runStart);
  const double cpu = cpuSeconds(RUSAGE_SELF) - cpuStart, mainCpu = cpuSeconds(RUSAGE_THREAD) - mainCpuStart;
  rh::Log::setEchoToStderr(true);
  if (const std::string& path = app.options().frameTimes; !path.empty() && !writeFrameTimes(path, drive)) {
    std::fprintf(stderr, "--frame-times: cannot write %s\n", path.c_str());
    return 1;
  }

  std::printf("scene           %s (%s)\n", scene.c_str(), windowed ? "window" : "headless");
  std::printf("scene build     %.1f ms\n", buildSeconds * 1000.0);
  // The first frame draws what the build made and takes its scenery to the GPU.
  if (!frameSeconds.empty())
    std::printf("to first frame  %.1f ms (the build and a first frame of %.1f ms)\n",
                (buildSeconds + frameSeconds.front()) * 1000.0, frameSeconds.front() * 1000.0);
  std::printf("simulated       %.1f s in %.2f s of real time: %.1fx real time\n", simTime, runSeconds,
              simTime / runSeconds);
  std::printf("frames          %ld, %.1f per second\n", frames, frames / runSeconds);
  // The first second holds the one-off work of a new scene (shaders, uploads).
  const size_t settled = std::min(frameSeconds.size(), static_cast<size_t>(1.0 / dt));
  const std::vector<double> steady(frameSeconds.begin() + static_cast<long>(settled), frameSeconds.end());
  if (!steady.empty()) {
    std::printf("frame time      p50 %.2f ms, p99 %.2f ms, worst %.2f ms (after the first second)\n",
                percentile(steady, 0.5) * 1000.0, percentile(steady, 0.99) * 1000.0,
                *std::max_element(steady.begin(), steady.end()) * 1000.0);
  }
  if (!streamed.empty() && !steady.empty()) {
    // The frame that places pieces of an area or lets go of one, and the
    // one after it, which draws the new pieces or destroys the old ones.
    double slowest = 0;
    size_t counted = 0;
    for (const size_t f : streamed) {
      if (f < settled) continue;
      ++counted;
      for (size_t i = f; i < std::min(f + 2, frameSeconds.size()); ++i) slowest = std::max(slowest, frameSeconds[i]);
    }
    const double median = percentile(steady, 0.5);
    if (counted > 0)
      std::printf("streaming       %zu frames put in or let go of land, the slowest of them %.2f ms, %.2fx the median\n",
                  counted, slowest * 1000.0, median > 0 ? slowest / median : 0.0);
  }
  reportHandOvers(drive, settled, dt);
  if (runs > 1) {
    // What the machine does besides (an interrupt, another program on the
    // core) lands on different frames in each drive; the least time of each
    // frame is what the game's own work costs.
    others.push_back(drive);
    if (const std::optional<FrameTimes> least = leastOf(others)) {
      const std::vector<double> leastSteady(least->clock.begin() + static_cast<long>(std::min(settled, least->clock.size())),
                                            least->clock.end());
      std::printf("least of %d     each frame's least time of %d drives that went the same way: p50 %.3f ms, p99 %.3f ms\n",
                  runs, runs, percentile(leastSteady, 0.5) * 1000.0, percentile(leastSteady, 0.99) * 1000.0);
      reportHandOvers(*least, settled, dt);
    } else {
      std::printf("least of %d     none: the drives did not go the same way (their hand-overs fell on different frames)\n",
                  runs);
    }
  }
  if (frames > 0)
    std::printf("CPU per frame   %.2f ms, %.2f ms of it on the main thread\n", cpu * 1000.0 / static_cast<double>(frames),
                mainCpu * 1000.0 / static_cast<double>(frames));
  if (frameCpuSeconds.size() > settled) {
    // The main thread alone, without the first second's one-off work: with
    // many rasterising threads a window's frame waits on it.
    const std::vector<double> steadyCpu(frameCpuSeconds.begin() + static_cast<long>(settled), frameCpuSeconds.end());
    double sum = 0;
    for (const double c : steadyCpu) sum += c;
    std::printf("main thread     p50 %.2f ms, mean %.2f ms of CPU a frame (after the first second)\n",
                percentile(steadyCpu, 0.5) * 1000.0, sum * 1000.0 / static_cast<double>(steadyCpu.size()));
  }
  if (firstFrameAfterLaunch >= 0) std::printf("first frame     %.0f ms after launch\n", firstFrameAfterLaunch * 1000.0);
  if (render && frames > 0)
    std::printf("drawn           %.0f triangles in %.0f draw calls per frame\n", triangles / static_cast<double>(frames),
                drawCalls / static_cast<double>(frames));
  if (render && render->stats().countedFrames > 0) {
    // The driver's own counts: a fragment is a pixel of a triangle shaded
    // (or tested against the depth and thrown away), where the rasteriser
    // spends most of a frame.
    const rh::RenderStats& st = render->stats();
    const double counted = static_cast<double>(st.countedFrames);
    const rh::Vec2 screen = render->screenSize();
    const double fragments = static_cast<double>(st.fragments) / counted;
    std::printf("shaded          %.2f million fragments per frame in the 3D view, %.1f per pixel; %.0f triangles past clipping, "
                "%.0f vertices shaded\n",
                fragments / 1e6, fragments / std::max(1.0, static_cast<double>(screen.x * screen.y)),
                static_cast<double>(st.rasterisedTriangles) / counted, static_cast<double>(st.shadedVertices) / counted);
  }
  if (render && frames > 0)
    std::printf("render scale    %.0f%% on average, %.0f%% at the end\n", scale * 100.0 / static_cast<double>(frames),
                render->stats().renderScale * 100.0);
  std::printf("top speed       %d\n", maxSpeed);
  std::printf("peak memory     %.1f MB\n", peakMemoryKiB() / 1024.0);
  std::printf("state at end    %s\n", enumName(GlobalVariables::mGameState).c_str());
  return 0;
}
