// The interface's small animations: the button bounce, the pop-in, the
// slide-in, the delayed tween groups and the self-removing object.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/PointerEvent.h"
#include "presentation/AutoDestruct.h"
#include "presentation/MoveEffectHandler.h"
#include "presentation/ScaleEffectHandler.h"
#include "presentation/TweenEffectOff.h"
#include "presentation/TweenEffectOn.h"
#include "presentation/TweenStopOff1.h"
#include "presentation/UIButtonClickAnimation.h"

namespace {

constexpr float kDt = 0.02f;

class TweenEffectsTest : public ::testing::Test {
 protected:
  TweenEffectsTest() { rh::TweenSystem::install(world); }
  // Stops just short of the target sum so that float rounding cannot add a tick, which keeps the
  // checks made shortly before and after a delay meaningful.
  void run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kDt) world.tick(kDt);
  }
  rh::World world;
};

// The cases differ only in the object's name, and that alone decides the rest size: 1 for Play,
// 0.9 for the other three. Holding adds 0.2 to it, so Play grows to 1.2 and Horn to 1.1.
TEST_F(TweenEffectsTest, ButtonsGrowWhileHeldAndSpringBackWithAnOvershoot) {
  struct Case {
    const char* name;
    float rest;
  };
  for (const Case c : {Case{"Play", 1.f}, Case{"Horn", 0.9f}, Case{"Halt", 0.9f}, Case{"Reverse", 0.9f}}) {
    SCOPED_TRACE(c.name);
    rh::GameObject& button = world.createObject(c.name);
    auto& bounce = button.addComponent<UIButtonClickAnimation>();
    // The component gets one tick to start before the press, as it would in a running scene.
    world.tick(kDt);
    bounce.onPointerDown({});
    EXPECT_NEAR(button.transform().localScale().x, c.rest + 0.2f, 1e-5f);
    world.setTimeScale(0);  // a frozen game (the pause pop-up) still bounces
    bounce.onPointerUp({});
    // Begins above any scale used here, so the first tick replaces it. The smallest scale seen on
    // the way back shows whether the bounce dipped under the rest size before settling.
    float lowest = 10;
    for (int i = 0; i < 15; ++i) {
      world.tick(kDt);
      lowest = std::min(lowest, button.transform().localScale().x);
    }
    EXPECT_LT(lowest, c.rest - 1e-3f) << "eases out past its rest size";
    EXPECT_NEAR(button.transform().localScale().x, c.rest, 1e-4f);
    // The world is shared by all the cases, so normal time has to be restored for the next one.
    world.setTimeScale(1);
  }
}

TEST_F(TweenEffectsTest, PopInGrowsFromNothingAndHoldsTheAnimatorOffMeanwhile) {
  rh::GameObject& panel = world.createObject("Panel");
  // The panel stays inactive until its times and animator are set, because activation reads them
  // and starts the effect: the scale drops to zero and the animator is switched off at once.
  panel.setActive(false);
  rh::GameObject& pulse = world.createObject("Pulse");
  auto& animator = pulse.addComponent<TweenEffectOn>();  // any component stands in for an animator
  auto& pop = panel.addComponent<ScaleEffectHandler>();
  pop.scaleTime = 0.4f;
  pop.scaleDelay = 0.2f;
  pop.myAnimator = &animator;
  panel.setActive(true);
  EXPECT_FALSE(animator.enabled());
  EXPECT_EQ(panel.transform().localScale(), rh::Vec3(0, 0, 0));
  run(0.2f);
  EXPECT_LT(panel.transform().localScale().x, 0.05f) << "waits out its delay";
  // 0.7 s have now passed, more than the 0.2 s delay and 0.4 s of growth together, so the panel is
  // full size and the animator is on again.
  run(0.5f);
  EXPECT_NEAR(panel.transform().localScale().x, 1, 1e-4f);
  EXPECT_TRUE(animator.enabled());

  rh::GameObject& bare = world.createObject("Bare");
  bare.setActive(false);
  bare.addComponent<ScaleEffectHandler>().scaleTime = 0.2f;
  bare.setActive(true);
  run(0.3f);
  EXPECT_NEAR(bare.transform().localScale().x, 1, 1e-4f) << "no animator: still scales in";
}

// Every direction starts 1000 away from the rest position (10, 20, 0) along one axis: Up at y
// 1020, Down at -980, Left at x -990 and Right at 1010.
TEST_F(TweenEffectsTest, SlideInRestartsFromTheSameRestPositionEachTime) {
  struct Case {
    eMOVE_MODE mode;
    rh::Vec3 start;
  };
  for (const Case c : {Case{eMOVE_MODE::Up, {10, 1020, 0}}, Case{eMOVE_MODE::Down, {10, -980, 0}},
                       Case{eMOVE_MODE::Left, {-990, 20, 0}}, Case{eMOVE_MODE::Right, {1010, 20, 0}}}) {
    rh::GameObject& panel = world.createObject("Panel");
    panel.setActive(false);
    panel.transform().setLocalPosition({10, 20, 0});
    auto& slide = panel.addComponent<MoveEffectHandler>();
    slide._moveMode = c.mode;
    slide.moveTime = 0.5f;
    panel.setActive(true);
    EXPECT_EQ(panel.transform().localPosition(), c.start);
    run(0.2f);
    panel.setActive(false);
    // At 0.2 s of 0.5 the panel is still off its place. If the restart took that spot as the rest
    // position, each interrupted slide would leave the panel further from where the scene put it.
    panel.setActive(true);  // again, mid-flight
    EXPECT_EQ(slide._InitialPosition, rh::Vec3(10, 20, 0));
    EXPECT_EQ(panel.transform().localPosition(), c.start);
    run(0.6f);
    EXPECT_NEAR(glm::length(panel.transform().localPosition() - rh::Vec3(10, 20, 0)), 0, 1e-3f);
  }
}

// Each group id has one object with a prepared move to y 5, so an object that has moved shows that
// its group was played. The world runs to about 3.2 s and then 4.2 s, to tell the three-second
// delay of Test from the four seconds of Effect.
TEST_F(TweenEffectsTest, TweenGroupsPlayAfterTheirDelaysAndLog) {
  struct Group {
    const char* id;
    rh::GameObject* object;
  };
  std::vector<Group> groups;
  for (const char* id : {"Test", "Effect", "Stop", "FadeFinal"}) {
    rh::GameObject& o = world.createObject(id);
    auto r = rh::TweenRequest::moveTo(o, {0, 5, 0}, 0.1f);
    r.group = id;
    // Prepared, not started: the move waits until something plays its group.
    rh::TweenSystem::of(world)->prepare(r);
    groups.push_back({id, &o});
  }
  // Halfway values are avoided by asking only for y above 1, which a played move soon passes on
  // its way to 5. An id that is not in the list counts as not moved.
  auto moved = [&](const char* id) {
    for (const Group& g : groups)
      if (std::string(g.id) == id) return g.object->transform().position().y > 1;
    return false;
  };
  rh::GameObject& host = world.createObject("Effects");
  auto& off = host.addComponent<TweenEffectOff>();
  host.addComponent<TweenEffectOn>();
  auto& stop = host.addComponent<TweenStopOff1>();
  rh::LogCapture log;
  world.tick(kDt);
  off.EffectOff();
  stop.FinalTrainStop();
  run(2.9f);
  EXPECT_FALSE(moved("Test"));
  run(0.3f);
  EXPECT_TRUE(moved("Test"));
  EXPECT_FALSE(moved("Effect")) << "four seconds after the start";
  EXPECT_FALSE(moved("Stop")) << "not asked for";
  run(1.0f);
  EXPECT_TRUE(moved("Effect"));
  EXPECT_TRUE(moved("FadeFinal"));
  EXPECT_FALSE(moved("Stop"));
  // Stop plays only after this call and has a delay of its own, so the wait starts afresh here.
  stop.EffectOff();
  run(3.2f);
  EXPECT_TRUE(moved("Stop"));
  EXPECT_EQ(log.count("In"), 2u);
  EXPECT_EQ(log.count("FinalIn"), 1u);
}

// The object with time 0 shows that the countdown begins at activation and not at creation: it
// survives a tick while inactive and is gone after the first tick once active.
TEST_F(TweenEffectsTest, AutoDestructHidesOrDestroysAfterItsTime) {
  auto make = [&](const char* name, bool onlyDeactivate, float seconds) -> rh::GameObject& {
    rh::GameObject& o = world.createObject(name);
    o.setActive(false);  // as a scene builds it: the settings are in before it wakes
    auto& a = o.addComponent<AutoDestruct>();
    a.OnlyDeactivate = onlyDeactivate;
    a.aliveTime = seconds;
    return o;
  };
  rh::GameObject& hidden = make("Hidden", true, 0.5f);
  // Held through an ObjectRef because the object will be destroyed; the reference then gives null
  // where a plain one would dangle.
  rh::ObjectRef gone = &make("Gone", false, 0);
  world.tick(kDt);
  EXPECT_TRUE(gone.get()) << "not active yet";
  hidden.setActive(true);
  gone->setActive(true);
  world.tick(kDt);
  EXPECT_FALSE(gone.get()) << "time 0: gone one frame after it appeared";
  EXPECT_TRUE(hidden.activeSelf());
  // Together with the tick above this makes 0.52 s, just past the 0.5 s the object was given.
  run(0.5f);
  EXPECT_FALSE(hidden.activeSelf());
  EXPECT_TRUE(rh::ObjectRef(&hidden).get()) << "only hidden";
}

}  // namespace
