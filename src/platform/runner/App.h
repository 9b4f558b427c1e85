#pragma once
// The game's process: options, the world, the devices (window, sound) or their
// headless stand-ins, the scenario runner and the trace.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/World.h"
#include "platform/runner/Options.h"
#include "platform/runner/Script.h"

namespace rh {

class TraceWriter;

class App {
 public:
  explicit App(Options options);
  ~App();

  World& world() { return world_; }
  const Options& options() const { return options_; }
  VerbTable& verbs() { return verbs_; }

  // Runs before the requested scene is loaded (the game creates what its first
  // scene keeps alive here).
  void setBoot(std::function<void(App&)> boot) { boot_ = std::move(boot); }
  // Called once the world exists, before boot: the game registers scenes here.
  void setSetup(std::function<void(App&)> setup) { setup_ = std::move(setup); }
  // Scene loaded when no --scene is given.
  void setDefaultScene(std::string name) { defaultScene_ = std::move(name); }
  // Runs instead of the frame loop with --bench; returns the exit code.
  void setBench(std::function<int(App&)> bench) { bench_ = std::move(bench); }
  // Runs instead of the frame loop with --check-levels, with no devices;
  // returns the exit code.
  void setLevelCheck(std::function<int(App&)> check) { levelCheck_ = std::move(check); }
  // Called after every frame (the renderer's frame pacing, tools).
  void setFrameHook(std::function<void(App&)> hook) { frameHook_ = std::move(hook); }
  // Writes the current frame as a PNG; set by the renderer when there is one.
  void setScreenshotWriter(std::function<bool(const std::string&)> writer) { screenshot_ = std::move(writer); }

  // Returns the process exit code: 0, or 2 for a bad script, 1 for other failures.
  int run();

 private:
  bool initDevices();
  void addBuiltinVerbs();
  int runLoop(const std::vector<ScriptCommand>& commands);

  Options options_;
  World world_;
  VerbTable verbs_;
  std::function<void(App&)> setup_;
  std::function<void(App&)> boot_;
  std::function<int(App&)> bench_;
  std::function<int(App&)> levelCheck_;
  std::function<void(App&)> frameHook_;
  std::function<bool(const std::string&)> screenshot_;
  std::string defaultScene_;
  double framePeriod_ = 0;  // seconds a frame takes at least; 0: no cap
  std::unique_ptr<TraceWriter> trace_;
};

}  // namespace rh
