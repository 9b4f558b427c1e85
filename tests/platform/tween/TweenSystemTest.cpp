/*
 * Drives the tween system through a real World, one tick at a time, and looks at what the tweens
 * do to transforms, colours and listeners. A test fills in a TweenRequest, hands it to start, or
 * to prepare and later playGroup, then advances time with world.tick or the fixture's run helper.
 * Callbacks are found by method name on a component, and Listener records them with their values.
 * Most tests use the linear curve so that the expected numbers can be worked out from the elapsed
 * time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/tween/ColorTarget.h"
#include "platform/tween/TweenSystem.h"

namespace rh {
namespace {

// Records the calls a tween makes by name.
class Listener final : public Component {
  RH_COMPONENT(Listener)
 public:
  // Requests name their callbacks with these strings, so the two must match. The parameter has to
  // fit the tween: a float for value tweens, a Vec3 for moves, and a string where completeArg
  // holds one.
  static void registerMethods(Methods<Listener>& m) {
    m.add("OnUpdateProcess", &Listener::OnUpdateProcess);
    m.add("OnMoved", &Listener::OnMoved);
    m.add("TweenComplete", &Listener::TweenComplete);
    m.add("OnTargetComplete", &Listener::OnTargetComplete);
  }
  void OnUpdateProcess(float v) { values.push_back(v); }
  void OnMoved(Vec3 v) { positions.push_back(v); }
  void TweenComplete() { ++completions; }
  void OnTargetComplete(const std::string& s) { completeArgs.push_back(s); }

  std::vector<float> values;
  std::vector<Vec3> positions;
  int completions = 0;
  std::vector<std::string> completeArgs;
};

// A minimal colour target. A colour tween is refused when it finds none, so the colour test needs
// a component like this.
class Tinted final : public Component, public ColorTarget {
  RH_COMPONENT(Tinted)
 public:
  Color color() const override { return c; }
  void setColor(const Color& x) override { c = x; }
  // Starts as opaque white, so a tween to {1, 0, 0, 0} changes green, blue and alpha and leaves
  // red alone.
  Color c{1, 1, 1, 1};
};

class TweenTest : public ::testing::Test {
 protected:
  void run(float seconds, float dt = 0.03125f) {  // a power of two: sums stay exact
    // The small margin keeps rounding from adding a tick: run(0.5f) makes 16 ticks of 0.03125. A
    // time that is no multiple of dt is rounded up, so run(0.3f) makes 10 ticks and covers 0.3125
    // s.
    for (float t = 0; t < seconds - 1e-4f; t += dt) world.tick(dt);
  }
  float x(const GameObject& o) const { return o.transform().position().x; }

  // Must stay above the next two members, which are initialised from it in declaration order.
  World world;
  TweenSystem& tweens = TweenSystem::install(world);
  GameObject& obj = world.createObject("Hand");
};

TEST_F(TweenTest, MovesOnItsCurveAndLandsExactly) {
  auto r = TweenRequest::moveTo(obj, {10, 0, 0}, 1);
  r.ease = Ease::Linear;
  r.onComplete = "TweenComplete";
  auto& l = obj.addComponent<Listener>();
  // start returns an id, and 0 when it refuses the request.
  ASSERT_NE(tweens.start(r), 0u);
  EXPECT_TRUE(tweens.hasTween(obj));
  world.tick(0.25f);
  EXPECT_NEAR(x(obj), 2.5f, 1e-4f);
  world.tick(0.25f);
  EXPECT_NEAR(x(obj), 5.f, 1e-4f);
  // Brings the total to 1.2 s for a tween of 1 s. The surplus must not carry the object past 10,
  // hence the exact comparison.
  world.tick(0.7f);
  EXPECT_EQ(x(obj), 10.f);
  EXPECT_EQ(l.completions, 1);
  EXPECT_FALSE(tweens.hasTween(obj));
  // One more tick after the end, to show that the completion call is not repeated.
  world.tick(0.5f);
  EXPECT_EQ(l.completions, 1);
}

TEST_F(TweenTest, WaitsOutItsDelay) {
  auto r = TweenRequest::moveTo(obj, {10, 0, 0}, 1);
  r.ease = Ease::Linear;
  r.delay = 0.5f;
  tweens.start(r);
  // Uses up exactly the delay, so the object has not moved yet. The next half second is half of
  // the tween itself.
  run(0.5f);
  EXPECT_EQ(x(obj), 0.f);
  run(0.5f);
  EXPECT_NEAR(x(obj), 5.f, 1e-3f);
}

TEST_F(TweenTest, PingPongAndLoopCountPassesAndStopAfterTheirCount) {
  auto& l = obj.addComponent<Listener>();
  // Two there-and-back cycles of 1 s each: forwards, back, forwards, back.
  auto pp = TweenRequest::value(obj, 0, 1, 1, "OnUpdateProcess");
  pp.ease = Ease::Linear;
  pp.loop = LoopType::PingPong;
  pp.loops = 2;
  pp.onComplete = "TweenComplete";
  tweens.start(pp);
  // Each leg takes the full duration of 1 s, so loops = 2 means four legs and an end at 4 s. These
  // samples run from 0.5 s to 3.5 s.
  const float expected[] = {0.5f, 1.f, 0.5f, 0.f, 0.5f, 1.f, 0.5f};
  for (float e : expected) {
    run(0.5f);
    ASSERT_FALSE(l.values.empty());
    EXPECT_NEAR(l.values.back(), e, 1e-3f);
  }
  EXPECT_EQ(l.completions, 0);
  run(0.5f);
  EXPECT_EQ(l.values.back(), 0.f);
  // Completion is reported once for the whole tween, not once per cycle.
  EXPECT_EQ(l.completions, 1);
  EXPECT_FALSE(tweens.hasTween(obj));

  // Three restarting passes.
  l.values.clear();
  auto loop = TweenRequest::value(obj, 0, 10, 1, "OnUpdateProcess");
  loop.ease = Ease::Linear;
  loop.loop = LoopType::Loop;
  loop.loops = 3;
  loop.onComplete = "TweenComplete";
  tweens.start(loop);
  // 1.25 s is a quarter into the second pass, hence 2.5. The next run reaches 2.75 s, three
  // quarters into the third.
  run(1.25f);
  EXPECT_NEAR(l.values.back(), 2.5f, 1e-3f);
  run(1.5f);
  EXPECT_NEAR(l.values.back(), 7.5f, 1e-3f);
  EXPECT_EQ(l.completions, 1);
  run(0.25f);
  // The last pass stays on its end value and does not wrap round to 0. The completion count goes
  // on from the 1 of the ping-pong tween.
  EXPECT_EQ(l.values.back(), 10.f);
  EXPECT_EQ(l.completions, 2);
}

TEST_F(TweenTest, EndlessPingPongKeepsGoing) {
  auto r = TweenRequest::scaleTo(obj, {0.8f, 0.8f, 0.8f}, 0.25f);
  r.ease = Ease::Linear;
  // loops keeps its default here, which lets the tween repeat without end.
  r.loop = LoopType::PingPong;
  tweens.start(r);
  run(2.5f + 0.125f, 0.125f / 2);  // ten legs, then half way out again
  EXPECT_TRUE(tweens.hasTween(obj));
  // Half way from 1 to 0.8.
  EXPECT_NEAR(obj.transform().localScale().x, 0.9f, 1e-3f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsFrozen) {
  GameObject& frozen = world.createObject("Frozen");
  auto pulse = TweenRequest::scaleTo(obj, {0.8f, 0.8f, 0.8f}, 1);
  pulse.ease = Ease::Linear;
  pulse.unscaledTime = true;
  auto scaled = TweenRequest::scaleTo(frozen, {0.8f, 0.8f, 0.8f}, 1);
  scaled.ease = Ease::Linear;
  tweens.start(pulse);
  tweens.start(scaled);
  // Scaled time now stands still while the ticks go on, so only the tween with unscaledTime
  // advances.
  world.setTimeScale(0);
  run(0.5f);
  EXPECT_NEAR(obj.transform().localScale().x, 0.9f, 1e-3f);
  EXPECT_EQ(frozen.transform().localScale().x, 1.f);
  world.setTimeScale(1);
  // The scaled tween starts its way only now: half a second of its 1 s gives 0.9.
  run(0.5f);
  EXPECT_NEAR(frozen.transform().localScale().x, 0.9f, 1e-3f);
}

TEST_F(TweenTest, CallsMethodsByNameWithTheValue) {
  GameObject& director = world.createObject("Director");
  auto& l = director.addComponent<Listener>();
  auto counter = TweenRequest::value(obj, 0, 100, 1, "OnUpdateProcess");
  counter.ease = Ease::Linear;
  // Sends the calls to another object than the one being tweened; obj itself has no Listener.
  counter.callbackTarget = &director;
  tweens.start(counter);
  auto walk = TweenRequest::moveTo(obj, {0, 0, 4}, 0.5f);
  walk.ease = Ease::Linear;
  walk.callbackTarget = &director;
  walk.onUpdate = "OnMoved";
  walk.onComplete = "OnTargetComplete";
  walk.completeArg = MethodArg::of(std::string("Passenger"));
  tweens.start(walk);
  // The counter passes 25, 50, 75 and 100. The walk lasts only 0.5 s, so it ends on the second
  // tick and reports two positions.
  for (int i = 0; i < 4; ++i) world.tick(0.25f);
  ASSERT_EQ(l.values.size(), 4u);
  EXPECT_NEAR(l.values[0], 25.f, 1e-3f);
  EXPECT_NEAR(l.values[1], 50.f, 1e-3f);
  EXPECT_EQ(l.values[3], 100.f);
  ASSERT_EQ(l.positions.size(), 2u);
  EXPECT_NEAR(l.positions[0].z, 2.f, 1e-4f);
  EXPECT_EQ(l.positions[1].z, 4.f);
  EXPECT_EQ(l.completeArgs, std::vector<std::string>{"Passenger"});
}

TEST_F(TweenTest, StoppingLeavesTheObjectWhereItIs) {
  auto& l = obj.addComponent<Listener>();
  auto r = TweenRequest::moveTo(obj, {10, 0, 0}, 1);
  r.ease = Ease::Linear;
  r.onComplete = "TweenComplete";
  tweens.start(r);
  tweens.start(TweenRequest::scaleTo(obj, {2, 2, 2}, 1));
  world.tick(0.4f);
  // Returns how many tweens were stopped, here the move and the scale.
  EXPECT_EQ(tweens.stopAll(obj), 2u);
  EXPECT_FALSE(tweens.hasTween(obj));
  const Vec3 scale = obj.transform().localScale();
  // Longer than either tween had left, so one that was still alive would show up as movement or a
  // completion call.
  run(2.f);
  EXPECT_NEAR(x(obj), 4.f, 1e-4f);
  EXPECT_EQ(obj.transform().localScale(), scale);
  EXPECT_EQ(l.completions, 0);
}

TEST_F(TweenTest, ATweenOnADestroyedObjectEndsQuietly) {
  GameObject& director = world.createObject("Director");
  auto& l = director.addComponent<Listener>();
  auto r = TweenRequest::value(obj, 0, 1, 1, "OnUpdateProcess");
  r.callbackTarget = &director;
  r.onComplete = "TweenComplete";
  tweens.start(r);
  world.tick(0.25f);
  const size_t seen = l.values.size();
  // Set up before the object is destroyed, so that a message logged from then on is caught.
  LogCapture log;
  world.destroy(obj);
  run(2.f);
  // The listener sits on director, which still exists. It must hear nothing more, because the
  // tweened object is gone.
  EXPECT_EQ(l.values.size(), seen);
  EXPECT_EQ(l.completions, 0);
  EXPECT_EQ(tweens.runningCount(), 0u);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(TweenTest, ColoursEveryColourTargetOfTheObject) {
  auto& tint = obj.addComponent<Tinted>();
  GameObject& child = world.createObject("Child", &obj.transform());
  auto& childTint = child.addComponent<Tinted>();
  auto r = TweenRequest::colorTo(obj, {1, 0, 0, 0}, 1);
  r.ease = Ease::Linear;
  // Extends the tween to colour targets on child objects, which is how childTint gets its colour.
  r.includeChildren = true;
  tweens.start(r);
  world.tick(0.5f);
  EXPECT_NEAR(tint.c.g, 0.5f, 1e-4f);
  EXPECT_NEAR(childTint.c.a, 0.5f, 1e-4f);
  world.tick(0.5f);
  EXPECT_EQ(tint.c, (Color{1, 0, 0, 0}));

  // Has to exist before start is called, as the refusal is logged during that call.
  LogCapture log;
  GameObject& bare = world.createObject("Bare");
  EXPECT_EQ(tweens.start(TweenRequest::colorTo(bare, {}, 1)), 0u);
  EXPECT_TRUE(log.containsPrefix("a colour tween on 'Bare'"));
}

TEST_F(TweenTest, PreparedGroupsPlayOnlyWhenAsked) {
  GameObject& arrow = world.createObject("Arrow");
  auto turn = TweenRequest::moveTo(obj, {1, 0, 0}, 0.5f);
  turn.group = "Turn";
  auto turnArrow = TweenRequest::rotateTo(arrow, {0, 90, 0}, 0.5f);
  turnArrow.group = "Turn";
  auto stop = TweenRequest::scaleTo(arrow, {2, 2, 2}, 0.5f);
  stop.group = "StopArrow";
  // prepare stores the request under its group and reports whether it was accepted; nothing moves
  // until the group is played.
  EXPECT_TRUE(tweens.prepare(turn));
  EXPECT_TRUE(tweens.prepare(turnArrow));
  EXPECT_TRUE(tweens.prepare(stop));
  EXPECT_FALSE(tweens.prepare(TweenRequest::moveTo(obj, {}, 1)));  // no group id
  run(1.f);
  EXPECT_EQ(tweens.runningCount(), 0u);
  EXPECT_EQ(x(obj), 0.f);

  // Returns the number of tweens started. Turn covers two different objects, while the scale of
  // arrow belongs to StopArrow and must stay at 1.
  EXPECT_EQ(tweens.playGroup("Turn"), 2u);
  run(0.5f);
  EXPECT_EQ(x(obj), 1.f);
  EXPECT_NEAR(arrow.transform().eulerAngles().y, 90.f, 1e-2f);
  EXPECT_EQ(arrow.transform().localScale().x, 1.f);

  // A group plays again from where its objects now are.
  obj.transform().setPosition({0, 0, 0});
  EXPECT_EQ(tweens.playGroup("Turn"), 2u);
  run(0.5f);
  EXPECT_EQ(x(obj), 1.f);
  EXPECT_EQ(tweens.playGroup("Nothing"), 0u);

  world.destroy(arrow);
  world.tick(0.01f);
  // Two of the three prepared tweens act on arrow and go with it; the move of obj remains.
  EXPECT_EQ(tweens.preparedCount(), 1u);
}

TEST_F(TweenTest, TheNewestMotionOnAnAxisTakesOver) {
  auto first = TweenRequest::scaleTo(obj, {0.8f, 0.8f, 0.8f}, 1);
  first.delay = 0.5f;  // starts later than the second
  auto second = TweenRequest::scaleTo(obj, {2, 2, 2}, 0.2f);
  tweens.start(first);
  tweens.start(second);
  // The second tween is over after 0.2 s, while the first still waits. Starting the second must
  // not cancel the waiting one, which takes the scale to 0.8 afterwards.
  run(0.3f);
  EXPECT_EQ(obj.transform().localScale().x, 2.f);
  run(2.f);
  EXPECT_EQ(obj.transform().localScale().x, 0.8f);

  // Moves on different axes share the object.
  auto up = TweenRequest::moveTo(obj, {0, 100, 0}, 1);
  // Without the masks each move would also pull the other's axis towards its own 0.
  up.axes = kAxisY;
  auto side = TweenRequest::moveTo(obj, {5, 0, 0}, 1);
  side.axes = kAxisX;
  tweens.start(up);
  tweens.start(side);
  run(1.1f);
  EXPECT_EQ(obj.transform().position(), (Vec3{5, 100, 0}));
}

TEST_F(TweenTest, FromTweensShowTheirStartDuringTheDelay) {
  auto pop = TweenRequest::scaleFrom(obj, {0, 0, 0}, 0.5f);
  pop.delay = 0.5f;
  // The start value is applied within this call, before the first tick; otherwise the object would
  // show at full size during the delay.
  tweens.start(pop);
  EXPECT_EQ(obj.transform().localScale(), Vec3(0));
  // Rounds up to 15 ticks, 0.46875 s, which is still inside the delay. The next run takes the
  // total past 1 s, where the original scale is back.
  run(0.45f);
  EXPECT_EQ(obj.transform().localScale(), Vec3(0));
  run(0.6f);
  EXPECT_EQ(obj.transform().localScale(), Vec3(1));

  obj.transform().setLocalPosition({0, 0, 0});
  auto slide = TweenRequest::moveFrom(obj, {0, 1000, 0}, 0.5f);
  slide.local = true;
  slide.axes = kAxisY;
  tweens.start(slide);
  EXPECT_EQ(obj.transform().localPosition().y, 1000.f);
  run(0.55f);
  EXPECT_EQ(obj.transform().localPosition().y, 0.f);
}

TEST_F(TweenTest, OvershootingCurvesAndPunchesSettleOnTheirTarget) {
  obj.transform().setLocalScale({1.2f, 1.2f, 1.2f});
  auto bounce = TweenRequest::scaleTo(obj, {1, 1, 1}, 0.25f);
  bounce.ease = Ease::EaseOutBack;
  tweens.start(bounce);
  // Starts above the scales expected here, so the first sample replaces it.
  float lowest = 2;
  for (int i = 0; i < 10; ++i) {
    world.tick(0.025f);
    lowest = std::min(lowest, obj.transform().localScale().x);
  }
  // The scale shrinks from 1.2 to 1, so overshooting means dipping below 1 before settling.
  EXPECT_LT(lowest, 1.f);
  EXPECT_EQ(obj.transform().localScale().x, 1.f);

  // A punch swings away from the current scale and returns to it. The z amount is 0, so that axis
  // must stay at exactly 1 on each tick.
  tweens.start(TweenRequest::punchScale(obj, {0.5f, 0.5f, 0}, 0.5f));
  float highest = 0;
  for (int i = 0; i < 20; ++i) {
    world.tick(0.025f);
    highest = std::max(highest, obj.transform().localScale().x);
    EXPECT_EQ(obj.transform().localScale().z, 1.f);
  }
  EXPECT_GT(highest, 1.3f);
  EXPECT_EQ(obj.transform().localScale(), Vec3(1));
}

TEST_F(TweenTest, RotatesAndFollowsPaths) {
  auto arm = TweenRequest::rotateTo(obj, {90, 0, 0}, 0.5f);
  arm.local = true;
  tweens.start(arm);
  run(0.5f);
  EXPECT_NEAR(obj.transform().localEulerAngles().x, 90.f, 1e-2f);

  // Duration 0 lands in the next frame.
  auto snap = TweenRequest::rotateTo(obj, {310, 0, 0}, 0);
  // Limits the turn to x, so the zeros in the request do not act on y and z.
  snap.axes = kAxisX;
  tweens.start(snap);
  world.tick(0.01f);
  EXPECT_NEAR(obj.transform().localEulerAngles().x, 310.f, 1e-2f);

  GameObject& train = world.createObject("Train");
  const std::vector<Vec3> points{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  auto p = TweenRequest::movePath(train, points, 2);
  p.ease = Ease::Linear;
  p.orientToPath = true;
  p.lookAhead = 0.1f;
  tweens.start(p);
  world.tick(0.02f);
  EXPECT_GT(train.transform().forward().x, 0.9f);  // heading down the first leg
  float closest = 100;
  // With the tick above this makes 101 ticks, 2.02 s, just past the duration of 2 s.
  for (int i = 0; i < 100; ++i) {
    world.tick(0.02f);
    closest = std::min(closest, glm::length(train.transform().position() - points[1]));
  }
  // The path has to lead through its middle point and may not cut the corner.
  EXPECT_LT(closest, 0.1f);
  EXPECT_NEAR(glm::length(train.transform().position() - points[2]), 0.f, 1e-4f);
  EXPECT_GT(train.transform().forward().z, 0.9f);  // and down the last one at the end

  // A path without points is refused like other unusable requests, with id 0.
  EXPECT_EQ(tweens.start(TweenRequest::movePath(train, {}, 1)), 0u);
}

}  // namespace
}  // namespace rh
