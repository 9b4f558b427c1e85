#include "platform/runner/App.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/LinkOpener.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Variables.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/PreferencesFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/runner/TraceWriter.h"
#include "platform/runner/UiVerbs.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"

namespace rh {

namespace {
// The player's fixed render scale in percent; 0 or absent lets the game choose.
constexpr const char* kRenderScaleKey = "RenderScale";
}  // namespace

App::App(Options options) : options_(std::move(options)) {}

App::~App() = default;

void App::addBuiltinVerbs() {
  verbs_.add("load", 1, 1, [this](const ScriptCommand& c) -> std::optional<std::string> {
    world_.loadScene(c.args[0]);  // an unknown name logs its own error line
    return std::nullopt;
  });
  verbs_.add(
      "set", 2, -1,
      [](const ScriptCommand& c) -> std::optional<std::string> {
        std::string value = c.args[1];
        for (size_t i = 2; i < c.args.size(); ++i) value += " " + c.args[i];
        return Variables::global().set(c.args[0], value);
      },
      [](const ScriptCommand& c) -> std::optional<std::string> {
        if (!Variables::global().has(c.args[0])) return "unknown field '" + c.args[0] + "'";
        if (!Variables::global().settable(c.args[0])) return "field '" + c.args[0] + "' cannot be set";
        return std::nullopt;
      });
  verbs_.add(
      "prefs", 3, -1,
      [this](const ScriptCommand& c) -> std::optional<std::string> {
        std::string value = c.args[2];
        for (size_t i = 3; i < c.args.size(); ++i) value += " " + c.args[i];
        if (c.args[1] == "int")
          world_.prefs().setInt(c.args[0], std::stoi(value));
        else
          world_.prefs().setString(c.args[0], value);
        return std::nullopt;
      },
      [](const ScriptCommand& c) -> std::optional<std::string> {
        if (c.args[1] != "int" && c.args[1] != "string") return "prefs type must be int or string, got '" + c.args[1] + "'";
        if (c.args[1] == "int") {
          if (c.args.size() != 3) return "an int preference takes one value";
          try {
            size_t used = 0;
            std::stoi(c.args[2], &used);
            if (used != c.args[2].size()) throw std::invalid_argument("");
          } catch (...) {
            return "'" + c.args[2] + "' is not a whole number";
          }
        }
        return std::nullopt;
      });
  verbs_.add("quit", 0, 0, [this](const ScriptCommand&) -> std::optional<std::string> {
    world_.requestQuit();
    return std::nullopt;
  });
  verbs_.add("log", 1, -1, [](const ScriptCommand& c) -> std::optional<std::string> {
    std::string text;
    for (const auto& a : c.args) text += (text.empty() ? "" : " ") + a;
    Log::info(text);
    return std::nullopt;
  });
}

bool App::initDevices() {
  // Device backends (window and renderer, sound) are added here as they are built.
  // Sound never fails the run: without a device it goes silent after one warning.
  // A run with speakers makes every named sound ahead, in the background; a
  // silent one only those something plays.
  AudioClip::setMakeAhead(!options_.headless);
  world_.addSystem(createAudioSystem(options_.headless));
  if (!options_.headless) {
    WindowSettings window;
    window.width = options_.width;
    window.height = options_.height;
    window.fullscreen = options_.fullscreen;
    // Screenshot and fixed-step runs draw their frames as fast as they can,
    // unless --fps says otherwise; a played run waits for the display.
    window.vsync = !options_.fps && options_.screenshot.empty() && !options_.fixedDt;
    window.offscreenWithoutDisplay = !options_.screenshot.empty();
    auto render = RenderSystem::open(window);
    if (!render) return false;
    RenderSystem& r = world_.addSystem(std::move(render));
    setScreenshotWriter([&r](const std::string& path) { return r.saveScreenshot(path); });
    r.keepFrames(!options_.screenshot.empty());
    // A picture is taken at full resolution unless asked otherwise; a played
    // run follows the player's setting, else the machine's speed.
    float scale = 0;
    if (options_.renderScale)
      scale = static_cast<float>(*options_.renderScale);
    else if (!options_.screenshot.empty())
      scale = 1;
    else if (world_.prefs().hasKey(kRenderScaleKey))
      scale = static_cast<float>(std::clamp(world_.prefs().getInt(kRenderScaleKey), 0, 100)) / 100.f;
    r.setRenderScale(scale > 0 ? std::max(scale, RenderScaler::kMinScale) : 0.f);
    // Where the driver's swaps do not wait for the display the loop rests
    // instead; where they do, the rest is only a guard a little above the
    // display's rate and never has to wait.
    if (window.vsync) {
      const int hz = r.window().refreshRate();
      framePeriod_ = (r.window().vsync() ? 0.9 : 1.0) / hz;
      Log::info("frames: at most " + std::to_string(hz) + " a second" +
                (r.window().vsync() ? " (the display's refresh, vsync)" : " (the display's refresh)"));
    }
    // A scripted run plays by itself: its links stay in the log.
    if (options_.script.empty()) LinkOpener::setHandler(LinkOpener::launchDesktopBrowser);
  }
  if (options_.fps && *options_.fps > 0) framePeriod_ = 1.0 / *options_.fps;
  return true;
}

int App::run() {
  // Left to itself glibc gives each thread that allocates (sound synthesis,
  // cutting the ground, the rasteriser's workers) a heap of its own, and what
  // one thread frees stays in its heap, out of reach of the others: the
  // process ends up holding the high-water mark of every heap at once.
  mallopt(M_ARENA_MAX, 1);
  Random::seed(options_.seed);
  // A run of fixed frames is repeatable: a scene it loads a step a frame is
  // ready in the same frame every time. A benchmark keeps a player's timing.
  world_.setBackgroundWaits(options_.fixedDt && !options_.bench);
  world_.setPreferences(openPreferences(options_.prefs));
  // Systems run in the order added: input is rolled before the interface reads it.
  Input& input = InputSystem::install(world_);
  input.setScreenSize(static_cast<float>(options_.width), static_cast<float>(options_.height));
  UiSystem::install(world_);
  world_.addSystem(std::make_unique<PhysicsSystem>());
  TweenSystem::install(world_);
  addBuiltinVerbs();
  addUiVerbs(verbs_, world_);
  if (setup_) setup_(*this);

  std::vector<ScriptCommand> commands;
  if (!options_.script.empty()) {
    if (auto err = parseScript(options_.script, verbs_, commands)) {
      std::fprintf(stderr, "railhead: bad script: %s\n", err->message().c_str());
      Log::error("bad script: " + err->message());
      return 2;
    }
  }
  if (!options_.trace.empty()) {
    trace_ = std::make_unique<TraceWriter>(options_.trace, options_.traceEvery);
    if (!trace_->ok()) {
      Log::error("cannot write the trace file '" + options_.trace + "'");
      return 1;
    }
  }
  if (levelCheck_ && options_.checkLevels) return levelCheck_(*this);
  if (!initDevices()) return 1;
  if (boot_) boot_(*this);
  if (bench_ && options_.bench) return bench_(*this);

  const std::string scene = options_.scene.empty() ? defaultScene_ : options_.scene;
  if (!scene.empty() && !world_.loadScene(scene)) return 1;
  return runLoop(commands);
}

int App::runLoop(const std::vector<ScriptCommand>& commands) {
  using Clock = std::chrono::steady_clock;
  size_t next = 0;
  double simTime = 0;
  auto last = Clock::now();
  bool wroteLast = false;
  auto nextFrame = Clock::now();
  while (!world_.quitRequested()) {
    if (options_.frames && static_cast<long>(world_.time().frameCount) >= *options_.frames) break;
    if (options_.seconds && simTime >= *options_.seconds - 1e-9) break;
    double dt = options_.dt;
    if (!options_.fixedDt) {
      const auto now = Clock::now();
      dt = std::min(0.1, std::chrono::duration<double>(now - last).count());
      last = now;
      if (dt <= 0) dt = 1.0 / 240.0;
    }
    // Commands due by now act before the frame, so the frame sees their input.
    while (next < commands.size() && commands[next].time <= simTime + 1e-9) {
      const ScriptCommand& c = commands[next++];
      if (auto warning = verbs_.run(c))
        Log::warning(printableText(options_.script) + ":" + std::to_string(c.line) + ": " + printableText(*warning));
    }
    world_.tick(static_cast<float>(dt));
    world_.prefs().retryPendingWrites();
    simTime += dt;
    if (trace_) {
      trace_->afterFrame(world_);
      wroteLast = world_.time().frameCount % static_cast<uint64_t>(options_.traceEvery) == 0;
    }
    if (frameHook_) frameHook_(*this);
    if (framePeriod_ > 0) {
      nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(framePeriod_));
      const auto now = Clock::now();
      if (nextFrame > now)
        std::this_thread::sleep_until(nextFrame);
      else
        nextFrame = now;  // a late frame is not made up for by rushing the next ones
    }
  }
  if (trace_ && !wroteLast) trace_->afterFrame(world_, true);
  if (!options_.screenshot.empty()) {
    if (!screenshot_) {
      Log::error("--screenshot needs the renderer, which this run does not have (drop --headless)");
      return 1;
    }
    if (!screenshot_(options_.screenshot)) return 1;
  }
  return world_.exitCode();
}

}  // namespace rh
