// The frame, lifetimes and handles of the engine core.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"

using namespace rh;

namespace {

// Where hooks write their events. It is null outside a WorldTest, and record then drops the event,
// so Recorder can be used in the plain tests further down as well.
std::vector<std::string>* gEvents = nullptr;
void record(const std::string& e) {
  if (gEvents) gEvents->push_back(e);
}

// Records every hook as "<object>.<hook>".
class Recorder : public Component {
  RH_COMPONENT(Recorder)
 public:
  int value = 0;  // a field a template carries into its copies
  Ref<Recorder> buddy;
  // The names given here are what invoke and callMethod look up, so a method left out can't be
  // reached by name.
  static void registerMethods(Methods<Recorder>& m) {
    m.add("Ping", &Recorder::Ping);
    m.add("SetValue", &Recorder::SetValue);
  }
  void Ping() { record(name() + ".Ping"); }
  void SetValue(float v) { value = static_cast<int>(v); }
  // A value other than zero is added to the event, as in B.create7, which shows whether the field
  // was already set when the hook ran.
  void onCreate() override { record(name() + ".create" + (value ? std::to_string(value) : "")); }
  void onEnable() override { record(name() + ".enable"); }
  void onStart() override { record(name() + ".start"); }
  void onFixedUpdate() override { record(name() + ".fixed"); }
  void onUpdate() override { record(name() + ".update"); }
  void onLateUpdate() override { record(name() + ".late"); }
  void onDisable() override { record(name() + ".disable"); }
  void onDestroy() override { record(name() + ".destroy"); }
  // The copied field still refers to the template's buddy; the map turns it into the matching
  // object among the copies.
  void onCloned(const CloneMap& map) override { buddy = map.map(buddy); }
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { gEvents = &events; }
  // The members go after this, events before world, so a hook run while the world is torn down
  // must not find the pointer still set.
  void TearDown() override { gEvents = nullptr; }
  Recorder& make(const std::string& name, Transform* parent = nullptr) {
    return world.createObject(name, parent).addComponent<Recorder>();
  }
  // Hands over the events and empties the list, so each check sees only what happened since the
  // last one.
  std::vector<std::string> take() {
    auto e = events;
    events.clear();
    return e;
  }
  World world;
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(WorldTest, HooksRunInTheDocumentedOrder) {
  make("A");
  EXPECT_EQ(take(), (Events{"A.create", "A.enable"}));
  world.tick(0.02f);  // exactly one physics step
  EXPECT_EQ(take(), (Events{"A.start", "A.fixed", "A.update", "A.late"}));
  world.tick(0.01f);  // no physics step due
  EXPECT_EQ(take(), (Events{"A.update", "A.late"}));
  // The object is destroyed between frames, so the next tick gives it no update, only its two
  // closing hooks.
  world.destroy(*world.find("A"));
  world.tick(0.01f);
  EXPECT_EQ(take(), (Events{"A.disable", "A.destroy"}));
}

TEST_F(WorldTest, BatchDefersCreationUntilFieldsAreSet) {
  world.beginBatch();
  Recorder& r = make("B");
  r.value = 7;
  EXPECT_TRUE(take().empty());
  // Creation runs here, after value was set, so the event reads create7 and not plain create.
  world.endBatch();
  EXPECT_EQ(take(), (Events{"B.create7", "B.enable"}));
}

TEST_F(WorldTest, InactiveParentHoldsBackChildrenUntilActivated) {
  GameObject& parent = world.createObject("P");
  parent.setActive(false);
  make("C", &parent.transform());
  // An inactive parent means no hooks at all for the child, not even onCreate; they come at once
  // on activation, and onStart waits for the next tick.
  world.tick(0.02f);
  EXPECT_TRUE(take().empty());
  parent.setActive(true);
  EXPECT_EQ(take(), (Events{"C.create", "C.enable"}));
  world.tick(0.01f);
  EXPECT_EQ(take(), (Events{"C.start", "C.update", "C.late"}));
  parent.setActive(false);
  EXPECT_EQ(take(), (Events{"C.disable"}));
  // A plain find passes over inactive objects; the second argument asks for them too.
  EXPECT_FALSE(world.find("C"));
  EXPECT_TRUE(world.find("C", true));
}

TEST_F(WorldTest, DestroyedObjectReadsAsGoneAtOnceAndItsWorkIsCancelled) {
  Recorder& r = make("D");
  make("D2", &r.transform());
  world.tick(0.01f);
  Ref<Recorder> ref(&r);
  ObjectRef child(world.find("D2"));
  r.invoke("Ping", 0.05f);
  // The lambda is a temporary, gone after this statement, while the sequence lives on. What it
  // needs therefore comes in as a parameter, kept in the coroutine's frame; a capture would be
  // left dangling.
  r.startSequence([](Recorder& self) -> Sequence {
    co_await waitSeconds(0.05);
    record(self.name() + ".seq");
  }(r));
  take();
  world.destroy(r.gameObject());
  EXPECT_FALSE(ref);
  EXPECT_FALSE(child);  // children go with their parent
  EXPECT_EQ(world.find("D"), nullptr);
  // The component can still be asked here, although its handle already reads as empty, because its
  // memory is only freed by a later tick.
  EXPECT_FALSE(r.isInvoking("Ping"));
  // Ten ticks make 0.2 seconds, well past the 0.05 that both the call and the sequence were
  // waiting for, so either would have shown up.
  for (int i = 0; i < 10; ++i) world.tick(0.02f);
  const Events e = take();
  EXPECT_EQ(std::count(e.begin(), e.end(), "D.Ping"), 0);
  EXPECT_EQ(std::count(e.begin(), e.end(), "D.seq"), 0);
  EXPECT_EQ(world.objectCount(), 0u);
  EXPECT_EQ(world.runningSequenceCount(), 0u);
}

TEST_F(WorldTest, DelayedCallsRunAtTheirTimeInScaledTime) {
  Recorder& r = make("E");
  world.tick(0.01f);
  take();
  r.invoke("Ping", 0);
  EXPECT_TRUE(r.isInvoking("Ping"));
  world.tick(0.f);  // 0 means the next frame, even with no time passing
  // Delayed calls run between the update and late update hooks.
  EXPECT_EQ(take(), (Events{"E.update", "E.Ping", "E.late"}));

  r.invoke("Ping", 0.1f);
  // With the scale at 0, twenty ticks of 0.1 pass without using up any of the delay. Afterwards
  // two ticks of 0.05 add up to the 0.1 asked for, and the call is made on the second.
  world.setTimeScale(0);
  for (int i = 0; i < 20; ++i) world.tick(0.1f);
  EXPECT_TRUE(r.isInvoking("Ping"));
  world.setTimeScale(1);
  world.tick(0.05f);
  EXPECT_TRUE(r.isInvoking("Ping"));
  world.tick(0.05f);
  EXPECT_FALSE(r.isInvoking("Ping"));

  r.invoke("Ping", 0.1f);
  r.cancelInvoke("Ping");
  take();
  world.tick(0.2f);
  const Events e = take();
  EXPECT_EQ(std::count(e.begin(), e.end(), "E.Ping"), 0);

  LogCapture log;
  // An unknown name is reported when the call is asked for and nothing is queued, so no tick is
  // needed before the checks.
  r.invoke("NoSuchMethod", 0);
  EXPECT_TRUE(log.containsPrefix("Recorder on 'E' has no method 'NoSuchMethod'"));
  EXPECT_EQ(world.pendingInvokeCount(), 0u);
}

TEST_F(WorldTest, SequencesWaitInScaledTimeAndStopWhileFrozen) {
  Recorder& r = make("F");
  int step = 0;
  r.startSequence([](int& s) -> Sequence {
    s = 1;
    co_await waitSeconds(0.5);
    s = 2;
    co_await nextFrame();
    s = 3;
  }(step));
  EXPECT_EQ(step, 1);  // the first step runs at once
  // Only scaled time counts: 0.25 here, nothing from the ten frozen ticks, and 0.25 after the thaw
  // reach the 0.5 of the wait.
  world.tick(0.25f);
  world.setTimeScale(0);
  for (int i = 0; i < 10; ++i) world.tick(0.25f);
  EXPECT_EQ(step, 1);
  world.setTimeScale(1);
  world.tick(0.25f);
  EXPECT_EQ(step, 2);
  // Waiting for the next frame needs a tick, not time, so one of zero length is enough.
  world.tick(0.f);
  EXPECT_EQ(step, 3);
  EXPECT_EQ(world.runningSequenceCount(), 0u);

  bool thawed = false;
  world.setTimeScale(0);
  // This wait counts real time, so it ends although the scale is 0: four ticks of 0.1 pass its
  // 0.3.
  r.startSequence([](bool& t) -> Sequence {
    co_await waitUnscaledSeconds(0.3);
    t = true;
  }(thawed));
  for (int i = 0; i < 4; ++i) world.tick(0.1f);
  EXPECT_TRUE(thawed);
}

TEST_F(WorldTest, EndOfFrameWaitResumesAfterLateUpdate) {
  Recorder& r = make("G");
  world.tick(0.005f);
  take();
  r.startSequence([]() -> Sequence {
    co_await endOfFrame();
    record("G.endOfFrame");
  }());
  world.tick(0.005f);
  EXPECT_EQ(take(), (Events{"G.update", "G.late", "G.endOfFrame"}));
}

TEST_F(WorldTest, FixedStepsFollowScaledTimeWithACatchUpCap) {
  Recorder& r = make("H");
  // Gets onCreate, onEnable and onStart out of the way without adding any time to the physics
  // clock.
  world.tick(0.f);
  take();
  for (int i = 0; i < 60; ++i) world.tick(1.f / 60.f);
  auto fixedCount = [&] {
    const Events e = take();
    return std::count(e.begin(), e.end(), "H.fixed");
  };
  // Sixty frames of 1/60 make one second, which at 0.02 a step is 50 steps.
  EXPECT_EQ(fixedCount(), 50);
  world.tick(5.f);  // a long stall: capped, the rest dropped
  EXPECT_EQ(fixedCount(), FrameTime::kMaxStepsPerFrame);
  // Five seconds would be 250 steps. Had the ones over the cap been kept, they would run in this
  // tick.
  world.tick(0.01f);
  EXPECT_EQ(fixedCount(), 0);
  (void)r;
}

TEST_F(WorldTest, FindsByNameTagAndType) {
  Recorder& a = make("Same");
  a.gameObject().setTag("Obstacle");
  GameObject& holder = world.createObject("Holder");
  // Layer 40 reads back as 31 below: a number too high is held at the top layer, not wrapped
  // round, which would give 8.
  make("Same", &holder.transform()).gameObject().setLayer(40);
  EXPECT_EQ(world.find("Same"), &a.gameObject());
  EXPECT_EQ(world.findWithTag("Obstacle"), &a.gameObject());
  EXPECT_EQ(world.findAllWithTag("Obstacle").size(), 1u);
  EXPECT_EQ(world.findObjectsOfType<Recorder>().size(), 2u);
  EXPECT_EQ(holder.getComponentInChildren<Recorder>()->gameObject().layer(), 31);
  EXPECT_EQ(holder.transform().find("Same")->gameObject().getComponent<Recorder>(),
            holder.getComponentInChildren<Recorder>());
}

// A kind of Recorder, to show a type's list holds its subtypes too.
class LoudRecorder : public Recorder {
  RH_COMPONENT(LoudRecorder)
};

TEST_F(WorldTest, TheListOfATypeFollowsComponentsAsTheyComeAndGo) {
  Recorder& a = make("A");
  const auto& list = world.componentsOfType<Recorder>();
  ASSERT_EQ(list.size(), 1u);
  // Added after the first look, inactive, a subtype, copied from a template: all there, in creation order.
  GameObject& off = world.createObject("Off");
  off.setActive(false);
  Recorder& b = off.addComponent<Recorder>();
  Recorder& loud = world.createObject("Loud").addComponent<LoudRecorder>();
  Recorder& copy = *world.instantiate(a.gameObject()).getComponent<Recorder>();
  EXPECT_EQ(world.componentsOfType<Recorder>(), (std::vector<Recorder*>{&a, &b, &loud, &copy}));
  EXPECT_EQ(world.componentsOfType<LoudRecorder>().size(), 1u);
  // Gone at once when destroyed, alone or with its object, before the frame frees them.
  world.destroy(b);
  world.destroy(loud.gameObject());
  EXPECT_EQ(world.componentsOfType<Recorder>(), (std::vector<Recorder*>{&a, &copy}));
  EXPECT_TRUE(world.componentsOfType<LoudRecorder>().empty());
  world.tick(0.01f);
  EXPECT_EQ(world.componentsOfType<Recorder>(), (std::vector<Recorder*>{&a, &copy}));
  // A component added to an object already destroyed never shows.
  GameObject& doomed = world.createObject("Doomed");
  world.destroy(doomed);
  doomed.addComponent<Recorder>();
  EXPECT_EQ(world.componentsOfType<Recorder>().size(), 2u);
}

TEST_F(WorldTest, CopiesOfATemplateCarryFieldsAndMapTheirReferences) {
  // Being inactive keeps a template quiet: its components exist and hold fields, but none of their
  // hooks run.
  GameObject& templ = world.createObject("Train");
  templ.setActive(false);
  Recorder& engine = templ.addComponent<Recorder>();
  engine.value = 3;
  Recorder& car = make("Car", &templ.transform());
  car.value = 4;
  engine.buddy = &car;
  Recorder outside;  // not part of the template: references to it stay
  take();

  GameObject& copy = world.instantiate(templ, Vec3(10, 0, 5), quatFromEuler({0, 90, 0}));
  EXPECT_TRUE(take().empty());  // the copy is inactive, like its template
  copy.setActive(true);
  Recorder* e2 = copy.getComponent<Recorder>();
  Recorder* c2 = copy.transform().find("Car")->gameObject().getComponent<Recorder>();
  ASSERT_TRUE(e2 && c2);
  EXPECT_EQ(e2->value, 3);
  EXPECT_EQ(c2->value, 4);
  // The reference must lead to the copied car, not to the template's own.
  EXPECT_EQ(e2->buddy.get(), c2);
  EXPECT_NEAR(copy.transform().position().x, 10, 1e-5);
  EXPECT_NEAR(copy.transform().forward().x, 1, 1e-5);
  // The numbers show that fields are copied before onCreate runs, and the order shows that a
  // parent wakes before its children.
  EXPECT_EQ(take(), (Events{"Train.create3", "Train.enable", "Car.create4", "Car.enable"}));
}

TEST_F(WorldTest, MethodsAreCalledByNameWithAValue) {
  Recorder& r = make("M");
  EXPECT_TRUE(r.callMethod("SetValue", MethodArg::of(12.f)));
  EXPECT_EQ(r.value, 12);
  LogCapture log;
  // A missing method returns false and logs one line; it doesn't throw.
  EXPECT_FALSE(r.callMethod("Nope"));
  EXPECT_EQ(log.lines().size(), 1u);
}

// The claim made in onCreate decides which Manager lives on. The first one gets it and stays
// through scene changes; one built later, while the first is alive, is removed.
class Manager : public Component {
  RH_COMPONENT(Manager)
 public:
  bool live = false;
  void onCreate() override { live = claimKeepAlive(*this); }
};

TEST_F(WorldTest, ScenesReplaceEverythingButWhatIsKeptAlive) {
  world.registerScene("One", [](SceneBuild& b) {
    b.world.createObject("Keeper").addComponent<Manager>();
    b.world.createObject("OneOnly");
  });
  world.registerScene("Two", [](SceneBuild& b) {
    b.world.createObject("Keeper").addComponent<Manager>();  // a duplicate
    b.world.createObject("TwoOnly");
  });
  ASSERT_TRUE(world.loadScene("One"));
  Manager* first = InstanceOf<Manager>::get();
  ASSERT_TRUE(first && first->live);
  world.tick(0.01f);

  world.loadScene("Two");
  EXPECT_TRUE(world.find("OneOnly") == nullptr);
  EXPECT_TRUE(world.find("TwoOnly"));
  EXPECT_EQ(world.findObjectsOfType<Manager>().size(), 1u);  // the duplicate reads as gone at once
  world.tick(0.01f);
  EXPECT_EQ(InstanceOf<Manager>::get(), first);
  EXPECT_EQ(world.activeSceneName(), "Two");

  LogCapture log;
  EXPECT_FALSE(world.loadScene("Nowhere"));
  EXPECT_TRUE(log.containsPrefix("Scene 'Nowhere'"));
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_EQ(world.activeSceneName(), "Two");
  EXPECT_TRUE(world.find("TwoOnly"));
}

TEST_F(WorldTest, ASceneCheckThatRefusesKeepsTheRunningScene) {
  bool broken = true;
  world.registerScene("Old", [](SceneBuild& b) { b.world.createObject("OldOnly"); });
  // The third argument is the scene's check, run before the load touches anything. A returned text
  // is the reason to refuse, and nullopt lets the load go on.
  world.registerScene(
      "Content", [](SceneBuild& b) { b.world.createObject("ContentOnly"); },
      [&broken](const std::string&) -> std::optional<std::string> {
        if (broken) return "content.json:3: track: must not be empty";
        return std::nullopt;
      });
  ASSERT_TRUE(world.loadScene("Old"));

  LogCapture log;
  EXPECT_FALSE(world.loadScene("Content"));
  // A refused asynchronous load gives no operation to follow, so callers must test for null.
  EXPECT_EQ(world.loadSceneAsync("Content"), nullptr);
  EXPECT_TRUE(log.contains("Scene 'Content' couldn't be loaded: content.json:3: track: must not be empty"));
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  world.tick(0.01f);
  EXPECT_EQ(world.activeSceneName(), "Old");
  EXPECT_TRUE(world.find("OldOnly"));

  broken = false;  // fixed on disk: the next try loads it
  EXPECT_TRUE(world.loadScene("Content"));
  EXPECT_TRUE(world.find("ContentOnly"));
  EXPECT_FALSE(world.find("OldOnly"));
}

TEST_F(WorldTest, LoadDuringAFrameHappensAtItsEnd) {
  world.registerScene("S", [](SceneBuild& b) { b.world.createObject("New"); });
  Recorder& r = make("Old");
  world.tick(0.01f);
  take();
  // A sequence's first step runs at once, outside any frame. Waiting for the next frame puts the
  // load request inside a tick, where it is held until the frame ends: Old can still be found and
  // still gets its late update.
  r.startSequence([](World& w) -> Sequence {
    co_await nextFrame();
    w.loadScene("S");
    record(w.find("Old") ? "old still there" : "old gone");
  }(world));
  world.tick(0.01f);
  const Events e = take();
  EXPECT_NE(std::find(e.begin(), e.end(), "old still there"), e.end());
  EXPECT_NE(std::find(e.begin(), e.end(), "Old.late"), e.end());
  EXPECT_EQ(world.find("Old"), nullptr);
  EXPECT_TRUE(world.find("New"));
}

TEST_F(WorldTest, AsyncLoadShowsProgressAndSwapsWhenReady) {
  world.registerScene("Big", [](SceneBuild& b) {
    // The steps run in later frames, when this loop is long over, so each takes its own copy of i.
    for (int i = 0; i < 4; ++i) b.step([&w = b.world, i] { w.createObject("Part" + std::to_string(i)).addComponent<Recorder>(); });
  });
  make("Loading");
  world.tick(0.01f);
  auto op = world.loadSceneAsync("Big");
  ASSERT_TRUE(op);
  std::vector<float> progress;
  // The limit of 20 turns a load that never finishes into a failure below instead of a hang.
  for (int i = 0; i < 20 && !op->isDone(); ++i) {
    world.tick(0.01f);
    progress.push_back(op->progress());
    // Until the swap, the old scene is still there and nothing of the half-built one can be found.
    if (!op->isDone()) {
      EXPECT_TRUE(world.find("Loading"));  // the loading page keeps running meanwhile
      EXPECT_EQ(world.find("Part0"), nullptr);
    }
  }
  ASSERT_TRUE(op->isDone());
  // Four steps are spread over frames, so at least five ticks are needed to build them and swap.
  EXPECT_GE(progress.size(), 5u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_FLOAT_EQ(progress.back(), 1.f);
  EXPECT_EQ(world.find("Loading"), nullptr);
  EXPECT_TRUE(world.find("Part3"));
  EXPECT_EQ(world.activeSceneName(), "Big");
}

// A scene that becomes active at a frame's scene change is not drawn in that
// frame, before its components start: the next frame starts them, then draws.
struct Drawer : System {
  const char* systemName() const override { return "Drawer"; }
  void onDraw(World& w) override { record("draw " + w.activeSceneName()); }
};
class Loader : public Component {
  RH_COMPONENT(Loader)
 public:
  void onUpdate() override {
    // The count is 2 during the second tick, the one whose events the test looks at first.
    if (world().time().frameCount == 2) world().loadScene("Plain");
  }
};

TEST_F(WorldTest, ANewSceneIsFirstDrawnAfterItsComponentsStart) {
  world.addSystem(std::make_unique<Drawer>());
  world.registerScene("Plain", [](SceneBuild& b) { b.world.createObject("Plain").addComponent<Recorder>(); });
  world.registerScene("Stepped", [](SceneBuild& b) {
    b.step([&w = b.world] { w.createObject("Stepped").addComponent<Recorder>(); });
  });
  world.createObject("Menu").addComponent<Loader>();
  world.tick(0.01f);
  take();
  world.tick(0.01f);  // the load asked for during the frame
  // There is no draw event at all: the frame that changes scenes draws neither the old one nor the
  // new.
  EXPECT_EQ(take(), (Events{"Plain.create", "Plain.enable"}));
  EXPECT_TRUE(world.sceneChangedThisFrame());
  world.tick(0.01f);
  EXPECT_FALSE(world.sceneChangedThisFrame());
  const Events first = take();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front(), "Plain.start");
  EXPECT_EQ(first.back(), "draw Plain");

  auto op = world.loadSceneAsync("Stepped");
  Events seen;
  for (int i = 0; i < 10 && !op->isDone(); ++i) {
    world.tick(0.01f);
    for (const std::string& e : take()) seen.push_back(e);
  }
  ASSERT_TRUE(op->isDone());
  // Frames before the swap do draw the old scene, so it is the last event that counts: nothing may
  // be drawn after the new component is enabled.
  EXPECT_EQ(seen.back(), "Stepped.enable") << "the frame that made the scene active drew it";
  world.tick(0.01f);
  const Events next = take();
  EXPECT_EQ(next.front(), "Stepped.start");
  EXPECT_EQ(next.back(), "draw Stepped");
}

// A built scene waits to become active while a system is not ready for it,
// and the frames go on meanwhile; a run of fixed frames does not wait.
TEST_F(WorldTest, ABuiltSceneWaitsForTheSystemsToBeReady) {
  struct Slow : System {
    int framesToGo = 0;
    const char* systemName() const override { return "Slow"; }
    // The count drops with each question: from 5 it answers no five times, then yes at 0, and it
    // stays ready below that.
    bool readyForLoadedScene(World&) override { return framesToGo-- <= 0; }
  };
  Slow& slow = world.addSystem(std::make_unique<Slow>());
  world.registerScene("Stepped", [](SceneBuild& b) { b.step([&w = b.world] { w.createObject("Stepped"); }); });
  make("Loading");
  world.tick(0.01f);
  // Loads the scene again and returns how many ticks it took, with 50 as the stop for a load that
  // never ends. The first result is the measure for the other two.
  auto frames = [this](bool fixed) {
    world.setBackgroundWaits(fixed);
    auto op = world.loadSceneAsync("Stepped");
    int n = 0;
    while (!op->isDone() && n < 50) {
      world.tick(0.01f);
      ++n;
    }
    return n;
  };
  const int ready = frames(false);
  slow.framesToGo = 5;
  EXPECT_EQ(frames(false), ready + 5);
  EXPECT_TRUE(world.find("Stepped"));
  slow.framesToGo = 5;
  // The system asks for five more frames, but with background waits on, the load takes no longer
  // than when it was ready.
  EXPECT_EQ(frames(true), ready);
}

// Work that touches nothing of the world runs on a thread of its own in an
// asynchronous load: frames go on while it runs, and the step after it sees
// what it made. A plain load runs it in turn, and so does a run of fixed frames.
TEST_F(WorldTest, ABackgroundStepLetsTheFramesGoOnAndTheNextStepSeesItsWork) {
  // Both values are shared because the worker thread and the scene's functions use them beyond the
  // statement that made them, and atomic because the test's thread touches them at the same time.
  auto made = std::make_shared<std::atomic<int>>(0);
  auto release = std::make_shared<std::atomic<bool>>(false);
  world.registerScene("Land", [made, release](SceneBuild& b) {
    b.background([made, release] {
      while (!release->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      *made = 42;
    });
    b.step([&w = b.world, made] { w.createObject("Land" + std::to_string(made->load())); });
  });
  make("Loading");
  world.tick(0.01f);
  auto op = world.loadSceneAsync("Land");
  ASSERT_TRUE(op);
  // The worker is still held by release, so ten ticks must go by with the old scene running and
  // the load unfinished.
  for (int i = 0; i < 10; ++i) world.tick(0.01f);
  EXPECT_FALSE(op->isDone()) << "the load went on without its background work";
  EXPECT_TRUE(world.find("Loading"));
  *release = true;
  // The worker wakes in real time, not in ticks, so this loop sleeps too and gives it about two
  // seconds at least.
  for (int i = 0; i < 2000 && !op->isDone(); ++i) {
    world.tick(0.01f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_TRUE(world.find("Land42"));

  *made = 0;
  // The release is still set, so the work returns directly. Since made was put back to 0, the name
  // Land42 proves that the work ran again before the step.
  ASSERT_TRUE(world.loadScene("Land"));
  EXPECT_TRUE(world.find("Land42"));

  // A run of fixed frames waits for it where it stands: ready in the same frame every time.
  world.setBackgroundWaits(true);
  *made = 0;
  op = world.loadSceneAsync("Land");
  // No sleeping is needed here: the tick itself waits for the worker, so a handful of them is
  // enough.
  for (int i = 0; i < 4; ++i) world.tick(0.01f);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(made->load(), 42);
}

}  // namespace

namespace {

TEST(WorldLifetime, AWorldEndsWithSequencesStillWaiting) {
  // Declared outside the block because the sequence holds a reference to it until the world is
  // gone.
  int steps = 0;
  {
    World w;
    Component& c = w.createObject("Waiter").addComponent<Recorder>();
    c.startSequence([](int& s) -> Sequence {
      co_await waitSeconds(100);
      ++s;
    }(steps));
    w.tick(0.1f);
  }
  // Ending the world drops the waiting sequence without resuming it, so the line after the wait
  // never runs.
  EXPECT_EQ(steps, 0);
}

}  // namespace

namespace {

// Per-frame hooks are called for the types that declare them, whatever their access.
class PrivateTicker : public Component {
  RH_COMPONENT(PrivateTicker)
 public:
  int ticks = 0;

 private:
  void onUpdate() override { ++ticks; }
};
class Quiet : public Component {
  RH_COMPONENT(Quiet)
};
class DerivedTicker : public PrivateTicker {
  RH_COMPONENT(DerivedTicker)
};

TEST(FrameHooks, OnlyDeclaredHooksAreCalledAndInheritedOnesCount) {
  EXPECT_EQ(Quiet().frameHooks(), 0u);
  EXPECT_EQ(PrivateTicker().frameHooks(), Component::kUpdate);
  // It declares no hook itself; the bit comes from the onUpdate it inherits.
  EXPECT_EQ(DerivedTicker().frameHooks(), Component::kUpdate);
  World w;
  auto& a = w.createObject("A").addComponent<PrivateTicker>();
  auto& b = w.createObject("B").addComponent<DerivedTicker>();
  w.createObject("C").addComponent<Quiet>();
  for (int i = 0; i < 3; ++i) w.tick(0.01f);
  EXPECT_EQ(a.ticks, 3);
  EXPECT_EQ(b.ticks, 3);
}

}  // namespace
