/*
 * Drives the keyboard and gamepad controls through a small UI scene and checks that they act on
 * the same buttons and sliders as a finger. Input is fed by name, frames are run, and the result
 * is read from the shared event list, the held state of a button or the value of a slider. Keys
 * fall into three kinds: those that hold a button, those that tap it once and those that move a
 * slider while down. Input must be followed by at least one frame before its effect is checked,
 * and the tests clear the event list where earlier events would mix in.
 */
#include "presentation/DesktopControls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UiTestScene.h"

namespace {

using rh::test::events;
using Strings = std::vector<std::string>;

// The level's controls, laid out as the HUD has them, and the pause pop-up on
// a canvas of its own.
class DesktopControlsTest : public ::testing::Test {
 protected:
  // The buttons stand in a row with their x rising by 160 from 40 to 840, so none of them overlap
  // at 120 wide. The sliders sit higher up at 900 and 1100, and the pause canvas starts disabled.
  // The closing frame lets the scene and the key component run once before any input arrives.
  DesktopControlsTest() {
    float x = 40;
    for (const char* name : {"Brake", "Reverse", "Horn", "CameraButton", "PauseButton", "Light"}) {
      s.button(name, x, 40, 120, 80);
      x += 160;
    }
    accel = &slider("Accelerometer", 0, 1, 1100);
    direction = &slider("DirectionChangeSlider", -1, 1, 900);
    pauseObject.addComponent<rh::Canvas>().setEnabled(false);
    s.button("Resume", 500, 400, 200, 80, &pauseObject);
    s.world.createObject("Keys").addComponent<DesktopControls>();
    s.frame();
  }

  // Builds a vertical slider that starts at 0, which is the bottom of the lever but the middle of
  // the direction slider. The value is set without notifying, and a release is routed to the test
  // router, which records it as "released".
  rh::Slider& slider(const std::string& name, float min, float max, float x) {
    rh::GameObject& o = s.element(name, x, 200, 60, 400);
    o.addComponent<rh::Image>();
    auto& sl = o.addComponent<rh::Slider>();
    sl.direction = rh::SliderDirection::BottomToTop;
    sl.minValue = min;
    sl.maxValue = max;
    sl.setValueWithoutNotify(0);
    sl.listenReleased(s.router, RH_METHOD(rh::test::Router, OnSliderReleased));
    return sl;
  }

  void key(const char* name, bool down) { s.input.feedKey(name, down); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) s.frame();
  }

  rh::test::UiScene s;
  rh::Slider* accel = nullptr;
  rh::Slider* direction = nullptr;
  // Initialised from the world inside s, so it must stay declared after s: members are built in
  // declaration order.
  rh::GameObject& pauseObject = s.world.createObject("PausePopUp");
};

TEST_F(DesktopControlsTest, HeldKeysHoldTheirButtonLikeAFinger) {
  for (const char* k : {"Space", "R", "H"}) {
    const std::string name = k == std::string("Space") ? "Brake" : k == std::string("R") ? "Reverse" : "Horn";
    SCOPED_TRACE(k);
    events().clear();
    key(k, true);
    // Five frames with the key down must give a single "down". A press repeated each frame would
    // show up here as extra events.
    frames(5);
    EXPECT_EQ(events(), Strings{"down " + name});
    EXPECT_TRUE(s.ui.isHeld(*s.world.find(name)));
    key(k, false);
    frames(3);
    // Letting go ends the press as a finger would: the button goes up, is clicked and its routed
    // handler runs, in that order.
    EXPECT_EQ(events(), (Strings{"down " + name, "up " + name, "click " + name, "route " + name}));
    EXPECT_FALSE(s.ui.isHeld(*s.world.find(name)));
  }
}

TEST_F(DesktopControlsTest, ClickKeysTapTheirButtonOnce) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"C", "CameraButton"}, {"P", "PauseButton"}, {"Escape", "PauseButton"}, {"L", "Light"}};
  for (const auto& [k, name] : cases) {
    SCOPED_TRACE(k);
    events().clear();
    key(k, true);
    frames(4);  // held on: still one tap
    // The key is still down at this point, so the "up" and the click come from the tap itself and
    // not from the key's release.
    EXPECT_EQ(events(), (Strings{"down " + name, "up " + name, "click " + name, "route " + name}));
    key(k, false);
    frames(1);
  }
}

// The same key that taps PauseButton in the test above must reach Resume instead once the pop-up's
// canvas is enabled and the controls' canvas is not.
TEST_F(DesktopControlsTest, PauseKeyResumesWhileThePopUpIsUp) {
  s.canvasObject.getComponent<rh::Canvas>()->setEnabled(false);  // the pop-up hides the controls
  pauseObject.getComponent<rh::Canvas>()->setEnabled(true);
  events().clear();
  key("P", true);
  frames(3);
  EXPECT_EQ(events(), (Strings{"down Resume", "up Resume", "click Resume", "route Resume"}));
}

TEST_F(DesktopControlsTest, KeysForHiddenControlsDoNothing) {
  s.canvasObject.getComponent<rh::Canvas>()->setEnabled(false);
  events().clear();
  // One or more keys of each kind: Space holds, C and L tap, W moves a slider. The touch count
  // checked below also shows that no finger was left down on a hidden control.
  for (const char* k : {"Space", "C", "W", "L"}) key(k, true);
  frames(5);
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(accel->value(), 0.f);
  EXPECT_EQ(s.input.touchCount(), 0);
}

TEST_F(DesktopControlsTest, SliderKeysMoveTheSliderWhileHeldThenRelease) {
  key("W", true);
  frames(45);  // 0.75 s of the 1.5 s full travel
  EXPECT_NEAR(accel->value(), 0.5f, 0.03f);
  // Moving the slider alone reports nothing; the release is recorded only after the key goes up.
  EXPECT_TRUE(events().empty());
  key("W", false);
  frames(1);
  EXPECT_EQ(events(), Strings{"released"});
  // Up works the same slider as W. It starts near 0.5, needs about 0.75 s to reach the top and is
  // held for 2 s, so the value has to stop at the maximum.
  key("Up", true);
  frames(120);
  EXPECT_EQ(accel->value(), 1.f);  // clamped
  key("Up", false);
  key("S", true);
  // 30 frames are 0.5 s, a third of the 1.5 s travel, so the lever falls from 1 to about 2/3.
  frames(30);
  EXPECT_NEAR(accel->value(), 2.f / 3.f, 0.03f);
  key("S", false);

  key("A", true);
  // From 0 to -1 takes 0.15 s at this slider's speed, so 0.5 s runs well into the lower limit.
  frames(30);
  EXPECT_EQ(direction->value(), -1.f);
  key("A", false);
  key("D", true);
  // Half of the 0.3 s travel covers 1 of the range of 2, which takes the slider from -1 back to 0.
  frames(9);  // 0.15 s of 0.3 s across the range of 2
  EXPECT_NEAR(direction->value(), 0.f, 0.08f);
}

TEST_F(DesktopControlsTest, AFingerOnTheSliderWinsOverItsKey) {
  const rh::Vec2 at = s.centre(accel->gameObject());
  s.finger(7, rh::TouchAction::Down, at);
  frames(1);
  // Read after the finger has landed, since the touch may itself move the slider. What matters is
  // that W then changes nothing.
  const float held = accel->value();
  key("W", true);
  frames(20);
  EXPECT_EQ(accel->value(), held);
}

// Destroying the key component while Space is down must not leave Brake pressed. The press ends as
// a normal release, so the routed handler still runs last.
TEST_F(DesktopControlsTest, LeavingTheLevelLiftsAHeldKeyFinger) {
  key("Space", true);
  frames(2);
  ASSERT_TRUE(s.ui.isHeld(*s.world.find("Brake")));
  s.world.destroy(*s.world.find("Keys"));
  frames(2);
  EXPECT_FALSE(s.ui.isHeld(*s.world.find("Brake")));
  EXPECT_EQ(events().back(), "route Brake");
}

TEST_F(DesktopControlsTest, AGamepadDrivesThroughTheSameControls) {
  // The right trigger opens the lever while it is pressed in.
  s.input.feedAxis("Pad RT", 0.9f);
  frames(45);
  // A trigger at 0.9 moves the lever as fast as a key does. Scaling the speed by 0.9 would give
  // 0.45, outside the tolerance.
  EXPECT_NEAR(accel->value(), 0.5f, 0.03f);
  s.input.feedAxis("Pad RT", 0.f);
  frames(1);
  EXPECT_EQ(events(), Strings{"released"});
  // The stick throws the direction slider.
  s.input.feedAxis("Pad LeftX", -1.f);
  frames(30);
  EXPECT_EQ(direction->value(), -1.f);
  s.input.feedAxis("Pad LeftX", 0.f);
  frames(1);
  // The left trigger holds the brake; A and B hold the horn and reverse.
  const std::vector<std::pair<const char*, std::string>> held = {{"Pad A", "Horn"}, {"Pad B", "Reverse"}};
  // Clears what the trigger and the stick recorded, so that only the brake's press is left to
  // compare.
  events().clear();
  s.input.feedAxis("Pad LT", 1.f);
  frames(3);
  EXPECT_EQ(events(), Strings{"down Brake"});
  s.input.feedAxis("Pad LT", 0.f);
  frames(2);
  for (const auto& [k, name] : held) {
    SCOPED_TRACE(k);
    events().clear();
    key(k, true);
    frames(3);
    EXPECT_EQ(events(), Strings{"down " + name});
    key(k, false);
    frames(2);
  }
  const std::vector<std::pair<const char*, std::string>> taps = {
      {"Pad Y", "CameraButton"}, {"Pad X", "Light"}, {"Pad Start", "PauseButton"}};
  for (const auto& [k, name] : taps) {
    SCOPED_TRACE(k);
    events().clear();
    key(k, true);
    frames(3);
    EXPECT_EQ(events(), (Strings{"down " + name, "up " + name, "click " + name, "route " + name}));
    key(k, false);
    frames(1);
  }
}

}  // namespace
