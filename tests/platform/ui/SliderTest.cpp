/*
 * Drives a slider by touch and through its setters, and checks the value, the fill, the handle and
 * the notifications. The fixture lays out a horizontal track 400 pixels long with a range of -1 to
 * 1, and starts it at 0 without notifying. The tests feed a touch, run a frame so that it is
 * handled, then read the value or the list the router keeps. The vertical directions are checked
 * in a scene of their own, without the fixture.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/Log.h"

#include "UiTestScene.h"

namespace rh::test {
namespace {

class SliderTest : public ::testing::Test {
 protected:
  SliderTest() {
    // A horizontal track 400 units long with a fill and a 40-unit handle.
    GameObject& o = s.element("DirectionChangeSlider", 400, 100, 400, 40);
    o.addComponent<Image>();
    slider = &o.addComponent<Slider>();
    GameObject& fill = s.element("Fill", 0, 0, 0, 0, &o);
    fill.addComponent<Image>();
    auto* f = fill.getComponent<RectTransform>();
    // With both sizes 0, the fill spans the height of the track but has no width of its own; the
    // slider has to supply that.
    f->anchorMax = {0, 1};
    GameObject& area = s.element("HandleArea", 0, 0, 0, 0, &o);
    auto* a = area.getComponent<RectTransform>();
    a->anchorMax = {1, 1};
    GameObject& handle = s.element("Handle", 0, 0, 40, 40, &area);
    handle.addComponent<Image>();
    auto* h = handle.getComponent<RectTransform>();
    h->pivot = {0.5f, 0};
    slider->fillRect = f;
    slider->handleRect = h;
    slider->minValue = -1;
    slider->maxValue = 1;
    slider->listenValueChanged(s.router, RH_METHOD(Router, OnSlider));
    slider->listenReleased(s.router, RH_METHOD(Router, OnSliderReleased));
    slider->setValueWithoutNotify(0);
  }
  // Screen point at a fraction of the track, on its middle line.
  Vec2 at(float f) const { return {400 + 400 * f, 800 - 120}; }

  UiScene s;
  Slider* slider = nullptr;
};

// Positions map to values as -1 + 2 * f: 0.75 gives 0.5, and 0.125 gives -0.75, where the fill
// covers 400 * 0.125 = 50 units.
TEST_F(SliderTest, ADragSetsTheValueAndTheLooksFollow) {
  s.finger(3, TouchAction::Down, at(0.75f));  // off the handle: jumps there
  s.frame();
  EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
  s.finger(3, TouchAction::Move, at(1.3f));  // past the end: clamped
  s.frame();
  EXPECT_EQ(slider->value(), 1.f);
  s.finger(3, TouchAction::Move, at(0.125f));
  s.frame();
  EXPECT_NEAR(slider->value(), -0.75f, 1e-4f);
  const Rect fill = *s.ui.shownRect(*s.world.find("Fill"));
  EXPECT_NEAR(fill.width, 50.f, 1e-3f);
  const Rect handle = *s.ui.shownRect(*s.world.find("Handle"));
  EXPECT_NEAR(handle.x + handle.width / 2, at(0.125f).x, 1e-3f);
  EXPECT_TRUE(events().empty());
  s.finger(3, TouchAction::Up, at(0.125f));
  s.frame();
  EXPECT_EQ(events(), std::vector<std::string>{"released"});
  EXPECT_EQ(s.router.values, (std::vector<float>{0.5f, 1.f, -0.75f}));
}

TEST_F(SliderTest, TakingTheHandleOffCentreDoesNotMakeItJump) {
  // The handle is centred at x 600 and reaches from 580 to 620, so 615 is on it. The grab offset
  // of 15 is kept for the drag: 715 counts as 700, which is 0.75 of the track. Without it, this
  // press would already set 0.075.
  s.finger(1, TouchAction::Down, at(0.5f) + Vec2{15, 0});  // on the handle, right of its centre
  s.frame();
  EXPECT_EQ(slider->value(), 0.f);
  EXPECT_TRUE(s.router.values.empty());
  s.finger(1, TouchAction::Move, at(0.75f) + Vec2{15, 0});
  s.frame();
  EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
}

TEST_F(SliderTest, ValuesAreClampedAndRoundedAndOnlyChangesNotify) {
  slider->setValue(5);
  EXPECT_EQ(slider->value(), 1.f);
  slider->setValue(1);
  EXPECT_EQ(s.router.values.size(), 1u);
  slider->wholeNumbers = true;
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->setValue(3.6f);
  EXPECT_EQ(slider->value(), 4.f);
  EXPECT_NEAR(slider->normalizedValue(), 0.4f, 1e-6f);
  slider->interactable = false;
  s.finger(1, TouchAction::Down, at(0.9f));
  s.frame();
  EXPECT_EQ(slider->value(), 4.f);
}

TEST_F(SliderTest, ANonFiniteValueIsRefusedAndTheSliderStillWorks) {
  slider->setValue(0.5f);
  const size_t notified = s.router.values.size();
  LogCapture log;
  // Infinity is refused, not clamped to an end of the range. Three bad values through three
  // setters make the 9 log lines expected below.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    slider->setValue(bad);
    slider->setValueWithoutNotify(bad);
    slider->setNormalizedValue(bad);
    EXPECT_EQ(slider->value(), 0.5f);
  }
  EXPECT_EQ(s.router.values.size(), notified);
  EXPECT_EQ(log.lines().size(), 9u);
  slider->setValue(1);
  EXPECT_EQ(slider->value(), 1.f);
}

TEST(SliderVertical, BottomToTopCountsUpTheScreen) {
  UiScene s;
  GameObject& o = s.element("Accelerometer", 100, 100, 50, 400);
  o.addComponent<Image>();
  auto& sl = o.addComponent<Slider>();
  sl.direction = SliderDirection::BottomToTop;
  // Track from screen y 700 (bottom) up to 300 (top).
  s.finger(1, TouchAction::Down, {125, 600});
  s.frame();
  EXPECT_NEAR(sl.value(), 0.25f, 1e-4f);
  // The new direction takes effect in mid-drag. At y 600 the share from the bottom is (700 - 600)
  // / 400; at y 400 the share from the top is (400 - 300) / 400, so both are 0.25.
  sl.direction = SliderDirection::TopToBottom;
  s.finger(1, TouchAction::Move, {125, 400});
  s.frame();
  EXPECT_NEAR(sl.value(), 0.25f, 1e-4f);
}

}  // namespace
}  // namespace rh::test
