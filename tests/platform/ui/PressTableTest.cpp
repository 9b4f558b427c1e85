// The press, drag and release rules of UiSystem.cpp, row by row.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "UiTestScene.h"
#include "platform/engine/Log.h"

namespace rh::test {
namespace {

using Events = std::vector<std::string>;

struct Step {
  TouchAction action;
  const char* where;  // "Brake", "Horn", "off" (empty screen), "cover", "icon"
  // Runs before the log is cleared and the touch is fed, so it changes the scene between two
  // frames. Whatever it logs by itself is wiped: an "up Brake" expected after disabling the button
  // must therefore come from this step's touch or frame.
  std::function<void(UiScene&)> before = {};
  // Compared whole and in order, so an empty list demands that the step log nothing at all.
  Events expect = {};  // the events of this step's frame
};

struct Row {
  const char* name;
  std::vector<Step> steps;
};

void disable(UiScene& s, const char* name) { s.world.find(name)->getComponent<Button>()->interactable = false; }

// Each row ends with a lift or a cancel, because the test asserts after the last step that nothing
// is held. The hooks take the scene as an argument, since the table is built once, before any
// scene exists.
const std::vector<Row> kRows = {
    {"1, 6: down and up on a button",
     {{TouchAction::Down, "Brake", {}, {"down Brake"}},
      {TouchAction::Up, "Brake", {}, {"up Brake", "click Brake", "route Brake"}}}},
    {"4, 5, 7: the button stays held off it; lifting off it is no click",
     {{TouchAction::Down, "Brake", {}, {"down Brake"}},
      {TouchAction::Move, "off", {}, {}},
      {TouchAction::Move, "Brake", {}, {}},
      {TouchAction::Move, "off", {}, {}},
      {TouchAction::Up, "off", {}, {"up Brake"}}}},
    {"5, 6: dragged off and back on, the lift clicks",
     {{TouchAction::Down, "Brake", {}, {"down Brake"}},
      {TouchAction::Move, "Horn", {}, {}},
      {TouchAction::Up, "Brake", {}, {"up Brake", "click Brake", "route Brake"}}}},
    {"3: a finger that starts on nothing never presses",
     {{TouchAction::Down, "off", {}, {}}, {TouchAction::Move, "Brake", {}, {}}, {TouchAction::Up, "Brake", {}, {}}}},
    {"3: a non-interactable button takes no press",
     {{TouchAction::Down, "Brake", [](UiScene& s) { disable(s, "Brake"); }, {}}, {TouchAction::Up, "Brake", {}, {}}}},
    {"3: an image on top blocks the button under it",
     {{TouchAction::Down, "cover", {}, {}}, {TouchAction::Up, "cover", {}, {}}}},
    {"1: an icon inside the button presses the button",
     {{TouchAction::Down, "icon", {}, {"down Horn"}},
      {TouchAction::Up, "icon", {}, {"up Horn", "click Horn", "route Horn"}}}},
    {"8: a cancelled finger lets go without a click",
     {{TouchAction::Down, "Brake", {}, {"down Brake"}}, {TouchAction::Cancel, "Brake", {}, {"up Brake"}}}},
    {"9: made non-interactable while held: up, no click",
     {{TouchAction::Down, "Brake", {}, {"down Brake"}},
      {TouchAction::Up, "Brake", [](UiScene& s) { disable(s, "Brake"); }, {"up Brake"}}}},
    {"9: canvas hidden while held: up, no click",
     {{TouchAction::Down, "Brake", {}, {"down Brake"}},
      {TouchAction::Up, "Brake", [](UiScene& s) { s.canvasObject.getComponent<Canvas>()->setEnabled(false); },
       {"up Brake"}}}},
    {"10: destroyed while held: nothing more",
     {{TouchAction::Down, "Brake", {}, {"down Brake"}},
      {TouchAction::Up, "Brake", [](UiScene& s) { s.world.destroy(*s.world.find("Brake")); }, {}}}},
};

// Each row gets a new scene, so a button that one row disables, hides or destroys is back for the
// next.
TEST(PressTable, EveryRowBehavesAsWritten) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    UiScene s;
    s.button("Brake", 100, 100, 200, 100);
    Button& horn = s.button("Horn", 500, 100, 200, 100);
    // A child icon with no handler of its own, over the middle of the horn.
    GameObject& icon = s.element("icon", 50, 25, 100, 50, &horn.gameObject());
    // There is no Recorder or Button on the icon, so the expected "down Horn" shows the press
    // passing up to the parent. The icon spans x 550 to 650 of a horn from 500 to 700, so both
    // share a centre, and a step at "Horn" lands on the icon too.
    icon.addComponent<Image>();
    s.button("Hidden", 900, 100, 200, 100);
    // Reaches 20 units past "Hidden" on each side and shares its centre. "Hidden" has a Recorder,
    // so a press that got through would log "down Hidden" and fail the row.
    GameObject& cover = s.element("cover", 880, 80, 240, 140);  // drawn after "Hidden", so on top
    cover.addComponent<Image>();
    const Vec2 off{640, 100};
    std::map<std::string, Vec2> where;
    // The points are taken before the first step because centre() dereferences the shown rect,
    // which is empty once the canvas is disabled, and because a step may destroy "Brake".
    for (const char* n : {"Brake", "Horn", "icon", "cover"}) where[n] = s.centre(*s.world.find(n));
    where["off"] = off;

    for (size_t i = 0; i < row.steps.size(); ++i) {
      const Step& st = row.steps[i];
      if (st.before) st.before(s);
      events().clear();
      s.finger(1, st.action, where.at(st.where));
      s.frame();
      EXPECT_EQ(events(), st.expect) << "step " << i;
    }
    EXPECT_TRUE(s.ui.heldElements().empty());
  }
}

// The log is not cleared between the frames, so the closing comparison also proves that the second
// finger added no event. Its lift must not release the button either: that belongs to finger 1,
// which made the press.
TEST(PressTable, ASecondFingerOnAHeldButtonIsIgnored) {
  UiScene s;
  Button& brake = s.button("Brake", 100, 100, 200, 100);
  const Vec2 c = s.centre(brake.gameObject());
  s.finger(1, TouchAction::Down, c);
  s.frame();
  s.finger(2, TouchAction::Down, c + Vec2{10, 0});
  s.frame();
  s.finger(2, TouchAction::Up, c + Vec2{10, 0});
  s.frame();
  EXPECT_TRUE(s.ui.isHeld(brake.gameObject()));
  EXPECT_EQ(s.ui.heldBy(1), &brake.gameObject());
  s.finger(1, TouchAction::Up, c);
  s.frame();
  EXPECT_EQ(events(), (Events{"down Brake", "up Brake", "click Brake", "route Brake"}));
}

TEST(PressTable, TwoFingersWorkTwoControlsAtOnce) {
  UiScene s;
  Button& brake = s.button("Brake", 100, 100, 150, 150);
  GameObject& accel = s.element("Accelerometer", 1000, 100, 80, 400);
  accel.addComponent<Image>();
  accel.addComponent<Recorder>();
  auto& slider = accel.addComponent<Slider>();
  slider.direction = SliderDirection::BottomToTop;
  slider.listenValueChanged(s.router, RH_METHOD(Router, OnSlider));
  slider.listenReleased(s.router, RH_METHOD(Router, OnSliderReleased));
  const Rect track = *s.ui.shownRect(accel);
  // Screen y grows downwards, hence 1 - f: with the track from y 300 to 700, along(0.1f) is y 660,
  // near the bottom. The 40 is half the width of the track.
  auto along = [&](float f) { return Vec2{track.x + 40, track.y + track.height * (1 - f)}; };

  s.finger(1, TouchAction::Down, s.centre(brake.gameObject()));  // hold the brake
  s.finger(2, TouchAction::Down, along(0.1f));
  s.frame();
  EXPECT_EQ(events(), (Events{"down Brake", "down Accelerometer"}));
  for (float f : {0.3f, 0.6f, 0.9f}) {
    s.finger(2, TouchAction::Move, along(f));
    s.frame();
    EXPECT_NEAR(slider.value(), f, 1e-4f);
    EXPECT_TRUE(s.ui.isHeld(brake.gameObject()));
  }
  s.finger(2, TouchAction::Up, along(0.9f));
  s.frame();
  EXPECT_TRUE(s.ui.isHeld(brake.gameObject()));
  s.finger(1, TouchAction::Up, s.centre(brake.gameObject()));
  s.frame();
  EXPECT_EQ(events(), (Events{"down Brake", "down Accelerometer", "up Accelerometer", "released", "up Brake",
                              "click Brake", "route Brake"}));
  // The press at 0.1 notifies as well as the three moves, and the lift at 0.9 changes nothing,
  // which makes 4 values. The assertion ends the test before front() could be called on an empty
  // vector.
  ASSERT_EQ(s.router.values.size(), 4u);
  EXPECT_NEAR(s.router.values.front(), 0.1f, 1e-4f);
}

TEST(PressTable, AHiddenCanvasTakesNoPresses) {
  UiScene s;
  Button& ok = s.button("InsOkButton", 100, 100, 200, 100);
  const Vec2 c = s.centre(ok.gameObject());
  auto* canvas = s.canvasObject.getComponent<Canvas>();
  canvas->setEnabled(false);
  EXPECT_TRUE(s.canvasObject.activeSelf());
  EXPECT_FALSE(s.ui.shownRect(ok.gameObject()));
  EXPECT_EQ(s.ui.elementAt(c), nullptr);
  s.finger(1, TouchAction::Down, c);
  s.frame();
  s.finger(1, TouchAction::Up, c);
  s.frame();
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(s.ui.drawList().empty());

  canvas->setEnabled(true);
  s.finger(1, TouchAction::Down, c);
  // Both phases are fed before any frame runs. The log is compared only after two frames, so the
  // test leaves open which of them delivers the lift.
  s.finger(1, TouchAction::Up, c);
  s.frame();
  s.frame();
  EXPECT_EQ(events(), (Events{"down InsOkButton", "up InsOkButton", "click InsOkButton", "route InsOkButton"}));
}

TEST(PressTable, TheMouseClicksWhereThereIsNoTouchScreen) {
  UiScene s;
  Button& play = s.button("BTN_PLAY", 100, 100, 200, 100);
  std::vector<std::string> names;
  play.listen(PointerEventType::Down, [&names](const PointerEvent& e) { names.push_back(e.objectName); });
  const Vec2 c = s.centre(play.gameObject());
  s.input.feedMouseButton(0, true, c.x, c.y);
  s.input.feedMouseButton(0, false, c.x, c.y);
  s.frame();
  s.frame();
  EXPECT_EQ(events(), (Events{"down BTN_PLAY", "up BTN_PLAY", "click BTN_PLAY", "route BTN_PLAY"}));
  EXPECT_EQ(names, std::vector<std::string>{"BTN_PLAY"});

  // A listener that is gone is skipped.
  s.world.destroy(s.router.gameObject());
  s.frame();
  events().clear();
  s.input.feedMouseButton(0, true, c.x, c.y);
  s.input.feedMouseButton(0, false, c.x, c.y);
  s.frame();
  s.frame();
  // The button's own Recorder still logs; only the "route" entry of the destroyed page is missing.
  EXPECT_EQ(events(), (Events{"down BTN_PLAY", "up BTN_PLAY", "click BTN_PLAY"}));
}

TEST(PressTable, ListenersKeepTheNamesOfTheirMethodsAndGoWithTheirComponent) {
  UiScene s;
  Button& b = s.button("Brake", 100, 100, 200, 100);
  b.listen(PointerEventType::Click, [](const PointerEvent&) {});
  // Names come back in the order of adding: component and method for a bound method, "function"
  // for a plain callable.
  EXPECT_EQ(b.listenerNames(PointerEventType::Click), (Events{"Router.OnButtonClick", "function"}));
  // Destroys just the component; its object "Page" is not destroyed, unlike in the mouse test,
  // where the whole object goes.
  s.world.destroy(s.router);
  s.frame();
  const Vec2 at = s.centre(b.gameObject());
  s.finger(1, TouchAction::Down, at);
  s.frame();
  s.finger(1, TouchAction::Up, at);
  s.frame();
  EXPECT_EQ(events(), (Events{"down Brake", "up Brake", "click Brake"})) << "a destroyed router hears nothing";
}

}  // namespace
}  // namespace rh::test
