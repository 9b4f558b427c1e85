/*
 * Registers two scenes whose components log what the engine does to them, so a run's log shows the
 * order of hooks, delayed calls and sequences. The director starts everything from onStart: four
 * calls by name and two sequences that run side by side. They meet in the world's time scale,
 * which one of the calls sets to 0 and one of the sequences sets back to 1. The last call loads
 * the second scene, which holds just a banner.
 */
#include "demo/EngineDemo.h"

#include <cstdio>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace rh {
namespace {

std::string at(const World& w) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", w.time().time);
  return buf;
}

// Logs each hook the first time it runs, so the trace shows their order.
class HookProbe final : public Component {
  RH_COMPONENT(HookProbe)
 public:
  void onCreate() override { Log::info("hook onCreate"); }
  void onEnable() override { Log::info("hook onEnable"); }
  void onStart() override { Log::info("hook onStart"); }
  void onFixedUpdate() override { once(fixed_, "hook onFixedUpdate"); }
  void onUpdate() override { once(update_, "hook onUpdate"); }
  void onLateUpdate() override { once(late_, "hook onLateUpdate"); }
  void onDisable() override { Log::info("hook onDisable"); }
  void onDestroy() override { Log::info("hook onDestroy"); }

 private:
  // Each per-frame hook has a flag of its own, so one line appears per hook and the later frames
  // stay silent.
  static void once(bool& flag, const char* text) {
    if (!flag) Log::info(text);
    flag = true;
  }
  bool fixed_ = false, update_ = false, late_ = false;
};

// Has a call pending when it is destroyed: the call must never run.
class Doomed final : public Component {
  RH_COMPONENT(Doomed)
 public:
  static void registerMethods(Methods<Doomed>& m) { m.add("Explode", &Doomed::Explode); }
  // One second is longer than the 0.25 s after which the director destroys this object, so the
  // call is still waiting at that moment.
  void onStart() override { invoke("Explode", 1.0f); }
  void Explode() { Log::error("Explode ran on a destroyed object"); }
};

class DemoDirector final : public Component {
  RH_COMPONENT(DemoDirector)
 public:
  // The delayed calls in onStart refer to these methods by the names given here, so the two lists
  // of strings must agree.
  static void registerMethods(Methods<DemoDirector>& m) {
    m.add("Ping", &DemoDirector::Ping);
    m.add("DestroyDoomed", &DemoDirector::DestroyDoomed);
    m.add("Freeze", &DemoDirector::Freeze);
    m.add("NextScene", &DemoDirector::NextScene);
  }

  void onStart() override {
    invoke("Ping", 0.5f);
    invoke("DestroyDoomed", 0.25f);
    invoke("Freeze", 1.2f);
    invoke("NextScene", 2.2f);
    startSequence(Steps());
    startSequence(Thaw());
  }

  void Ping() { Log::info("delayed call Ping at t=" + at(world())); }

  void DestroyDoomed() {
    // When no such object is found, nothing is destroyed and no line is written.
    if (GameObject* d = world().find("Doomed")) {
      world().destroy(*d);
      Log::info("destroyed Doomed with its call pending");
    }
  }

  void Freeze() {
    world().setTimeScale(0);
    Log::info("time scale 0 at t=" + at(world()));
  }

  void NextScene() { world().loadScene("EngineDemoEnd"); }

 private:
  Sequence Steps() {
    Log::info("sequence step 1 at t=" + at(world()));
    co_await waitSeconds(1.0);
    Log::info("sequence step 2 at t=" + at(world()));
    // Counted from the scene's start, step 2 comes at about 1.0 s, so 0.2 s of this wait pass
    // before the freeze at 1.2 s. The other 0.3 s run after the thaw at 1.7 s, which puts step 3
    // near 1.5 s scaled and 2.0 s unscaled.
    co_await waitSeconds(0.5);  // straddles the freeze: 0.5 s of scaled time
    Log::info("sequence step 3 at t=" + at(world()) + " unscaled " + std::to_string(world().time().unscaledTime));
  }

  Sequence Thaw() {
    // This wait has to count unscaled time: at scale 0 the scaled clock stands still, so a scaled
    // wait would never end and the pause would never lift.
    co_await waitUnscaledSeconds(1.7);
    world().setTimeScale(1);
    Log::info("time scale 1 at t=" + at(world()));
  }
};

// Both scenes use this class; it reads the active scene's name when it starts, so the log proves
// which one was reached.
class SceneBanner final : public Component {
  RH_COMPONENT(SceneBanner)
 public:
  void onStart() override { Log::info("scene " + world().activeSceneName() + " started"); }
};

}  // namespace

void registerEngineDemo(World& world) {
  world.registerScene("EngineDemo", [](SceneBuild& b) {
    World& w = b.world;
    GameObject& probe = w.createObject("Probe");
    probe.addComponent<HookProbe>();
    w.createObject("Doomed").addComponent<Doomed>();
    GameObject& director = w.createObject("Director");
    director.addComponent<DemoDirector>();
    director.addComponent<SceneBanner>();
  });
  world.registerScene("EngineDemoEnd", [](SceneBuild& b) {
    b.world.createObject("Banner").addComponent<SceneBanner>();
  });
}

}  // namespace rh
