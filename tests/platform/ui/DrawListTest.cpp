/*
 * Checks the flat list of draw items that the UI builds from its canvases: which elements are in
 * it, in what order, and with what geometry. The first two tests build a UiScene and read
 * s.ui.drawList(), which reflects the components as they are at the time of the call. The last one
 * calls Image::filledRect directly and needs no scene.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"

namespace rh::test {
namespace {

std::vector<std::string> names(const std::vector<UiDrawItem>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.object->name());
  return out;
}

TEST(DrawList, CanvasesBySortOrderThenTheHierarchy) {
  UiScene s;
  GameObject& popup = s.world.createObject("PopUp");
  popup.addComponent<Canvas>().sortOrder = 5;
  GameObject& hud = s.canvasObject;
  GameObject& a = s.element("A", 0, 0, 10, 10, &hud);
  a.addComponent<Image>();
  GameObject& a1 = s.element("A1", 0, 0, 10, 10, &a);
  a1.addComponent<Image>();
  GameObject& b = s.element("B", 0, 0, 10, 10, &hud);
  b.addComponent<Text>();
  GameObject& p = s.world.createObject("P", &popup.transform());
  p.addComponent<RectTransform>();
  p.addComponent<Image>();
  // A nested canvas switches its part on and off in its parent's place.
  GameObject& inner = s.element("Inner", 0, 0, 10, 10, &hud);
  auto& innerCanvas = inner.addComponent<Canvas>();
  // Has no effect on the order: InnerImage still comes before P, whose canvas has only 5.
  innerCanvas.sortOrder = 99;
  s.element("InnerImage", 0, 0, 10, 10, &inner).addComponent<Image>();
  // A disabled image is left out of the list.
  s.element("Off", 0, 0, 10, 10, &hud).addComponent<Image>().setEnabled(false);

  EXPECT_EQ(names(s.ui.drawList()), (std::vector<std::string>{"A", "A1", "B", "InnerImage", "P"}));
  innerCanvas.setEnabled(false);
  // Moves the pop-up behind the page, so P now comes first. Switching off the inner canvas has
  // removed InnerImage.
  popup.getComponent<Canvas>()->sortOrder = -1;
  EXPECT_EQ(names(s.ui.drawList()), (std::vector<std::string>{"P", "A", "A1", "B"}));
}

TEST(DrawList, ItemsCarryWhatTheRendererNeeds) {
  UiScene s;
  s.input.setScreenSize(1920, 1080);
  GameObject& gauge = s.element("Gauge", 100, 100, 200, 40);
  auto& img = gauge.addComponent<Image>();
  img.sprite = "bar";
  img.setColor({1, 0, 0, 0.5f});
  img.fill = FillDirection::LeftToRight;
  img.fillAmount = 0.25f;
  GameObject& label = s.element("SpeedText", 0, 0, 100, 40);
  auto& t = label.addComponent<Text>();
  t.text = "R0";
  t.fontSize = 40;
  t.font = "bold";
  t.alignment = TextAlign::Right;
  const auto items = s.ui.drawList();
  ASSERT_EQ(items.size(), 2u);
  const UiDrawItem& g = items[0];
  EXPECT_EQ(g.kind, UiDrawItem::Kind::Image);
  EXPECT_EQ(g.sprite, "bar");
  EXPECT_EQ(g.color, (Color{1, 0, 0, 0.5f}));
  EXPECT_NEAR(g.rect.width, 270.f, 1e-3f);  // 1.35 pixels a unit on 1920 x 1080
  // A quarter of the 270 pixels, starting at the same left edge.
  EXPECT_NEAR(g.fillRect.width, 67.5f, 1e-3f);
  EXPECT_EQ(g.fillRect.x, g.rect.x);
  // The texture is cut by the same share as the rectangle, so the sprite is cropped and not
  // squeezed.
  EXPECT_NEAR(g.fillUv.width, 0.25f, 1e-6f);
  const UiDrawItem& l = items[1];
  EXPECT_EQ(l.kind, UiDrawItem::Kind::Text);
  EXPECT_EQ(l.text, "R0");
  EXPECT_EQ(l.font, "bold");
  EXPECT_EQ(l.alignment, TextAlign::Right);
  // Font sizes scale like lengths: 40 * 1.35 = 54.
  EXPECT_NEAR(l.fontPixels, 54.f, 1e-3f);
}

TEST(DrawList, FillsCutTheRightPart) {
  Image img;
  const Rect r{10, 20, 100, 50};
  // Leaves 40 of the width of 100 or 20 of the height of 50. As y grows downwards, BottomToTop
  // starts at 20 + 30 = 50, and RightToLeft starts at x = 10 + 60 = 70. None and Radial keep the
  // whole rectangle.
  img.fillAmount = 0.4f;
  const struct {
    FillDirection dir;
    Rect expect;
  } cases[] = {
      {FillDirection::None, r},
      {FillDirection::LeftToRight, {10, 20, 40, 50}},
      {FillDirection::RightToLeft, {70, 20, 40, 50}},
      {FillDirection::BottomToTop, {10, 50, 100, 20}},
      {FillDirection::TopToBottom, {10, 20, 100, 20}},
      {FillDirection::Radial, r},
  };
  for (const auto& c : cases) {
    img.fill = c.dir;
    const Rect got = img.filledRect(r);
    EXPECT_NEAR(got.x, c.expect.x, 1e-4f);
    EXPECT_NEAR(got.y, c.expect.y, 1e-4f);
    EXPECT_NEAR(got.width, c.expect.width, 1e-4f);
    EXPECT_NEAR(got.height, c.expect.height, 1e-4f);
  }
}

}  // namespace
}  // namespace rh::test
