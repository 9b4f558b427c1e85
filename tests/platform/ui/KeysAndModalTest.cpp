// Menus by keyboard (focus, Return, back) and screens that cover the rest.
#include <gtest/gtest.h>

#include "UiTestScene.h"

namespace rh::test {
namespace {

using Events = std::vector<std::string>;

// A menu page: two buttons on a row, one under them, and a back button.
struct Menu : UiScene {
  Menu() {
    auto* c = canvasObject.getComponent<Canvas>();
    c->keyboardNavigation = true;
    c->backButton = "Back";
    button("Left", 100, 500, 200, 80);
    button("Right", 500, 510, 200, 80);
    button("Below", 100, 300, 200, 80);
    button("Back", 20, 700, 80, 80);
  }
  void key(const char* name) {
    input.feedKey(name, true);
    frame();
    input.feedKey(name, false);
    frame();
  }
  std::string focus() const { return ui.focused() && ui.focusShown() ? ui.focused()->name() : ""; }
  Events routed() const {
    Events out;
    for (const auto& e : events())
      if (e.rfind("route ", 0) == 0) out.push_back(e);
    return out;
  }
};

TEST(Keys, TheFirstKeyShowsTheFocusThenArrowsMoveItAndReturnPresses) {
  Menu m;
  m.frame();
  m.key("Return");  // nothing is focused yet: this only shows the focus
  EXPECT_EQ(m.focus(), "Back");  // reading order: the top row first
  EXPECT_TRUE(m.routed().empty());
  struct Step {
    const char* key;
    const char* focus;
  };
  for (const Step& s : {Step{"Down", "Left"}, Step{"Right", "Right"}, Step{"Right", "Right"}, Step{"Down", "Below"},
                        Step{"Tab", "Back"}, Step{"Tab", "Left"}}) {
    m.key(s.key);
    EXPECT_EQ(m.focus(), s.focus) << "after " << s.key;
  }
  events().clear();
  m.key("Return");
  EXPECT_EQ(events(), (Events{"down Left", "up Left", "click Left", "route Left"}));
  // The next finger hides the focus again.
  m.finger(5, TouchAction::Down, {5, 5});
  m.frame();
  EXPECT_EQ(m.focus(), "");
}

TEST(Keys, EscapeAndBackPressTheTopMostBackButton) {
  Menu m;
  // A pop-up above the page with a back button of its own.
  GameObject& popup = m.world.createObject("Popup");
  auto& pc = popup.addComponent<Canvas>();
  pc.sortOrder = 5;
  pc.backButton = "Close";
  m.button("Close", 600, 600, 80, 80, &popup);
  m.frame();
  m.key("Escape");
  EXPECT_EQ(m.routed(), (Events{"route Close"}));
  pc.setEnabled(false);
  events().clear();
  m.key("Back");
  EXPECT_EQ(m.routed(), (Events{"route Back"}));
  // A page with no back button takes no notice.
  m.canvasObject.getComponent<Canvas>()->backButton.clear();
  events().clear();
  m.key("Escape");
  EXPECT_TRUE(m.routed().empty());
}

TEST(Keys, CanvasesWithoutNavigationIgnoreTheArrows) {
  Menu m;
  m.canvasObject.getComponent<Canvas>()->keyboardNavigation = false;
  m.frame();
  m.key("Down");
  m.key("Return");
  EXPECT_EQ(m.focus(), "");
  EXPECT_TRUE(m.routed().empty());
}

TEST(Modal, AModalCanvasHidesAndBlocksWhatLiesBeneath) {
  UiScene s;
  Button& under = s.button("Under", 500, 300, 200, 200);
  s.world.createObject("Img", &s.canvasObject.transform());
  GameObject& ad = s.world.createObject("Ad");
  auto& c = ad.addComponent<Canvas>();
  c.sortOrder = 100;
  c.modal = true;
  s.button("Skip", 1100, 700, 100, 60, &ad);
  s.frame();
  std::vector<std::string> drawn;
  for (const auto& d : s.ui.drawList()) drawn.push_back(d.object.get()->name());
  EXPECT_EQ(drawn, (std::vector<std::string>{"Skip"}));
  const Vec2 at = s.centre(under.gameObject());
  EXPECT_EQ(s.ui.elementAt(at), nullptr);
  c.setEnabled(false);
  EXPECT_EQ(s.ui.elementAt(at), &under.gameObject());
}

}  // namespace
TEST(Keys, AGamepadWorksTheMenusAsTheKeysDo) {
  Menu m;
  m.frame();
  m.key("Pad A");  // shows the focus
  EXPECT_EQ(m.focus(), "Back");
  m.key("Pad Down");
  EXPECT_EQ(m.focus(), "Left");
  m.input.feedAxis("Pad LeftX", 1);  // the stick pushed right and let go
  m.frame();
  m.input.feedAxis("Pad LeftX", 0);
  m.frame();
  EXPECT_EQ(m.focus(), "Right");
  events().clear();
  m.key("Pad A");
  EXPECT_EQ(m.routed(), (Events{"route Right"}));
  events().clear();
  m.key("Pad B");
  EXPECT_EQ(m.routed(), (Events{"route Back"}));
}

}  // namespace rh::test
