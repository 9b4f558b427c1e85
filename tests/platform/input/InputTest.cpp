/*
 * Checks how queued device events become per-frame input state. The tests feed touches, mouse,
 * keys and pad axes into an Input, begin a frame and then read phases, edges and levels; what was
 * fed does not show until that frame begins. Several tests rest on one rule: a finger, button or
 * key goes down or up at most once a frame, and what is left over waits for the next. One test
 * goes through InputSystem instead, where the world's tick begins the frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace rh {
namespace {

class InputTest : public ::testing::Test {
 protected:
  // Each call passes a new number, starting at 1; beginning a frame under a number already used
  // would change nothing.
  void frame() { in.beginFrame(++n); }
  TouchPhase phase(int64_t id) const {
    const Touch* t = in.findTouch(id);
    EXPECT_NE(t, nullptr) << "no touch " << id;
    // The failed expectation does not stop the test, so a missing touch needs a value to return
    // instead of a null dereference.
    return t ? t->phase : TouchPhase::Canceled;
  }

  Input in;
  uint64_t n = 0;
};

TEST_F(InputTest, AFingerGoesThroughItsPhases) {
  in.setTouchScreen(true);
  in.feedTouch(7, TouchAction::Down, 100, 200);
  frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0)->phase, TouchPhase::Began);
  EXPECT_EQ(in.touch(0)->position, (Vec2{100, 200}));
  frame();
  EXPECT_EQ(phase(7), TouchPhase::Stationary);
  in.feedTouch(7, TouchAction::Move, 110, 190);
  // Both moves land in one frame and the delta spans them: (130, 180) less (100, 200) is (30,
  // -20).
  in.feedTouch(7, TouchAction::Move, 130, 180);
  frame();
  EXPECT_EQ(phase(7), TouchPhase::Moved);
  EXPECT_EQ(in.findTouch(7)->delta, (Vec2{30, -20}));
  frame();
  EXPECT_EQ(in.findTouch(7)->delta, (Vec2{0, 0}));
  in.feedTouch(7, TouchAction::Up, 131, 180);
  frame();
  EXPECT_EQ(phase(7), TouchPhase::Ended);
  EXPECT_EQ(in.findTouch(7)->position.x, 131.f);
  // An ended touch is kept for one frame, at the position of its Up, and is gone the next.
  frame();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_EQ(in.touch(0), nullptr);
}

TEST_F(InputTest, ATapWithinOneFrameShowsItsDownAndItsUp) {
  in.setTouchScreen(true);
  in.feedTouch(1, TouchAction::Down, 10, 10);
  in.feedTouch(1, TouchAction::Up, 10, 10);
  // Finger 1 has three changes queued and takes one a frame. Its Up and second Down are the 2
  // still pending after the first frame, while finger 2's Down, queued last, goes ahead of them.
  in.feedTouch(1, TouchAction::Down, 20, 20);
  in.feedTouch(2, TouchAction::Down, 50, 50);
  frame();
  EXPECT_EQ(phase(1), TouchPhase::Began);
  EXPECT_EQ(phase(2), TouchPhase::Began);  // other fingers are not held up
  EXPECT_EQ(in.pendingEvents(), 2u);
  frame();
  EXPECT_EQ(phase(1), TouchPhase::Ended);
  EXPECT_EQ(phase(2), TouchPhase::Stationary);
  frame();
  EXPECT_EQ(phase(1), TouchPhase::Began);
  EXPECT_EQ(in.findTouch(1)->position, (Vec2{20, 20}));
  EXPECT_EQ(in.pendingEvents(), 0u);

  // Moves and releases of fingers never seen are dropped.
  in.feedTouch(9, TouchAction::Move, 1, 1);
  in.feedTouch(9, TouchAction::Up, 1, 1);
  frame();
  EXPECT_EQ(in.findTouch(9), nullptr);
}

TEST_F(InputTest, TheMouseIsTheFirstTouchWithoutATouchScreen) {
  in.feedTouch(5, TouchAction::Down, 300, 300);
  frame();
  in.feedMouseButton(0, true, 40, 50);
  // A move in the frame of the press updates the position but leaves the phase at Began, so no
  // Moved shows yet.
  in.feedMouseMove(45, 50);
  frame();
  ASSERT_EQ(in.touchCount(), 2);
  // The mouse comes first in the list though finger 5 was already down.
  EXPECT_EQ(in.touch(0)->id, Input::kMouseTouchId);
  EXPECT_EQ(in.touch(0)->phase, TouchPhase::Began);
  EXPECT_EQ(in.touch(0)->position, (Vec2{45, 50}));
  in.feedMouseMove(60, 50);
  frame();
  EXPECT_EQ(in.touch(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(in.touch(0)->delta, (Vec2{15, 0}));
  in.feedMouseButton(0, false, 60, 50);
  frame();
  EXPECT_EQ(phase(Input::kMouseTouchId), TouchPhase::Ended);
  // Without a held button a mouse move makes no touch.
  in.feedMouseMove(70, 50);
  frame();
  EXPECT_EQ(in.findTouch(Input::kMouseTouchId), nullptr);

  // With a touch screen the mouse is only the mouse.
  in.setTouchScreen(true);
  in.feedMouseButton(0, true, 1, 1);
  frame();
  EXPECT_EQ(in.findTouch(Input::kMouseTouchId), nullptr);
  EXPECT_TRUE(in.button(0));
}

TEST_F(InputTest, ThePointerButtonHasItsFramesAndFollowsTheFirstFinger) {
  in.feedMouseButton(0, true, 10, 20);
  // Button 0's release waits a frame so that its press can be seen; button 1's press, fed after
  // it, does not wait.
  in.feedMouseButton(0, false, 10, 20);
  in.feedMouseButton(1, true, 10, 20);
  frame();
  EXPECT_TRUE(in.buttonDown(0));
  EXPECT_TRUE(in.button(0));
  EXPECT_TRUE(in.buttonDown(1));
  EXPECT_EQ(in.pointerPosition(), (Vec2{10, 20}));
  frame();
  EXPECT_FALSE(in.buttonDown(0));
  EXPECT_TRUE(in.buttonUp(0));
  EXPECT_FALSE(in.button(0));
  EXPECT_TRUE(in.button(1));
  frame();
  EXPECT_FALSE(in.buttonUp(0));

  in.setTouchScreen(true);
  in.feedTouch(3, TouchAction::Down, 500, 600);
  frame();
  EXPECT_TRUE(in.buttonDown(0));
  EXPECT_EQ(in.pointerPosition(), (Vec2{500, 600}));
  in.feedTouch(3, TouchAction::Move, 520, 600);
  frame();
  EXPECT_TRUE(in.button(0));
  EXPECT_FALSE(in.buttonDown(0));
  in.feedTouch(3, TouchAction::Up, 530, 600);
  frame();
  EXPECT_TRUE(in.buttonUp(0));
  EXPECT_EQ(in.pointerPosition(), (Vec2{530, 600}));
  frame();
  EXPECT_EQ(in.pointerPosition(), (Vec2{530, 600}));  // stays where the finger left
  EXPECT_FALSE(in.button(7));
}

TEST_F(InputTest, KeysAreHeldAndChangeOnceAFrame) {
  in.feedKey("Space", true);
  frame();
  EXPECT_TRUE(in.keyDown("Space"));
  EXPECT_TRUE(in.key("space"));
  frame();
  EXPECT_FALSE(in.keyDown("Space"));
  EXPECT_TRUE(in.key("SPACE"));
  in.feedKey("Space", true);  // a repeat while held changes nothing
  frame();
  EXPECT_FALSE(in.keyDown("Space"));
  in.feedKey("Space", false);
  in.feedKey("W", true);
  in.feedKey("W", false);
  frame();
  EXPECT_TRUE(in.keyUp("Space"));
  EXPECT_FALSE(in.key("Space"));
  EXPECT_TRUE(in.keyDown("w"));
  frame();
  EXPECT_TRUE(in.keyUp("W"));
  EXPECT_FALSE(in.key("W"));
}

TEST_F(InputTest, LosingFocusLetsEverythingGo) {
  in.setTouchScreen(true);
  in.feedTouch(1, TouchAction::Down, 1, 1);
  in.feedMouseButton(2, true, 1, 1);
  in.feedKey("F11", true);
  frame();
  // Held input ends through a normal frame, so readers still get a Canceled phase, a buttonUp and
  // a keyUp rather than a silent reset.
  in.releaseAll();
  frame();
  EXPECT_EQ(phase(1), TouchPhase::Canceled);
  EXPECT_TRUE(in.buttonUp(2));
  EXPECT_TRUE(in.keyUp("F11"));
  EXPECT_FALSE(in.key("F11"));
}

TEST(InputSystem, AppliesFedEventsOnceAtTheStartOfEachFrame) {
  World world;
  Input& in = InputSystem::install(world);
  EXPECT_EQ(&InputSystem::install(world), &in);
  EXPECT_EQ(InputSystem::of(world), &in);
  in.feedKey("Up", true);
  EXPECT_FALSE(in.key("Up"));
  world.tick(0.016f);
  EXPECT_TRUE(in.keyDown("Up"));
  // The tick has already begun this frame number; were it handled again, the press would be a
  // frame old and keyDown false.
  in.beginFrame(world.time().frameCount);  // a second reader in the same frame changes nothing
  EXPECT_TRUE(in.keyDown("Up"));
  world.tick(0.016f);
  EXPECT_FALSE(in.keyDown("Up"));
  EXPECT_TRUE(in.key("Up"));
}

TEST_F(InputTest, GamepadAxesAreLevelsThatReadAsKeysPastTheirThresholds) {
  in.feedAxis("Pad LeftX", 0.7f);
  frame();
  EXPECT_FLOAT_EQ(in.axis("pad leftx"), 0.7f);
  EXPECT_TRUE(in.keyDown("Pad Stick Right"));
  // Press and release have separate thresholds: 0.7 presses, 0.5 still holds and 0.3 releases, so
  // a stick resting near one level does not flicker.
  in.feedAxis("Pad LeftX", 0.5f);  // eased back, but not inside the slack
  frame();
  EXPECT_TRUE(in.key("Pad Stick Right"));
  EXPECT_FALSE(in.keyDown("Pad Stick Right"));
  in.feedAxis("Pad LeftX", 0.3f);
  frame();
  EXPECT_TRUE(in.keyUp("Pad Stick Right"));
  in.feedAxis("Pad LeftX", -3.f);
  in.feedAxis("Pad LeftY", -0.9f);  // up is towards -y
  in.feedAxis("Pad RT", 0.6f);
  in.feedAxis("Pad LT", 0.2f);
  in.feedAxis("Pad RT", std::nanf(""));  // ignored
  frame();
  EXPECT_FLOAT_EQ(in.axis("Pad LeftX"), -1.f) << "clamped";
  EXPECT_TRUE(in.key("Pad Stick Left"));
  EXPECT_TRUE(in.key("Pad Stick Up"));
  EXPECT_TRUE(in.key("Pad RT"));
  EXPECT_FALSE(in.key("Pad LT"));
  EXPECT_FLOAT_EQ(in.axis("Pad RT"), 0.6f);

  in.releaseAll();  // the pad pulled out, or the window lost
  frame();
  EXPECT_FLOAT_EQ(in.axis("Pad LeftX"), 0.f);
  EXPECT_FALSE(in.key("Pad Stick Left"));
  EXPECT_FALSE(in.key("Pad RT"));
  // The release brought the key up, so 0.9 counts as a fresh press and keyDown shows.
  in.feedAxis("Pad RT", 0.9f);  // and pressed again afterwards
  frame();
  EXPECT_TRUE(in.keyDown("Pad RT"));
}

TEST_F(InputTest, ANumberedPadsAxesReadAsThatPadsOwnKeys) {
  in.feedAxis("Pad2 LeftY", -0.9f);
  in.feedAxis("Pad2 LT", 0.8f);
  in.feedAxis("Pad1 RT", 0.1f);
  frame();
  EXPECT_TRUE(in.key("Pad2 Stick Up"));
  EXPECT_TRUE(in.key("Pad2 LT"));
  EXPECT_FALSE(in.key("Pad Stick Up")) << "the numbered names are the pad's own";
  // Pad2's trigger at 0.8 must not press the key of another pad.
  EXPECT_FALSE(in.key("Pad1 LT"));
  EXPECT_FALSE(in.key("Pad1 RT"));
}

}  // namespace
}  // namespace rh
