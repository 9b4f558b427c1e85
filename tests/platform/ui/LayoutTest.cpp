#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/tween/TweenSystem.h"

namespace rh::test {
namespace {

void expectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST(Layout, TheReferenceScreenStretchesOverTheRealOne) {
  UiScene s;
  // Anchored to the top-left corner, 100 units in from both edges.
  GameObject& o = s.element("Panel", 0, 0, 200, 50);
  auto* rt = o.getComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
  rt->setAnchoredPosition({100, -100});
  expectRect(rt->screenRect({1280, 800}), 100, 100, 200, 50);
  expectRect(rt->screenRect({1920, 1080}), 150, 135, 300, 67.5f);

  // Stretched over the whole canvas with a 10-unit margin.
  GameObject& full = s.element("Backdrop", 0, 0, -20, -20);
  auto* f = full.getComponent<RectTransform>();
  f->anchorMin = {0, 0};
  f->anchorMax = {1, 1};
  f->pivot = {0.5f, 0.5f};
  expectRect(f->screenRect({1280, 800}), 10, 10, 1260, 780);
  expectRect(f->screenRect({1920, 1080}), 15, 13.5f, 1890, 1053);
  EXPECT_EQ(f->size(), (Vec2{1260, 780}));
}

TEST(Layout, ChildrenSitInTheirParentAndScaleWithIt) {
  UiScene s;
  // A 400 x 200 panel centred on the screen, and a 100 x 50 child centred at
  // its right edge.
  GameObject& panel = s.element("Panel", 0, 0, 400, 200);
  auto* p = panel.getComponent<RectTransform>();
  p->anchorMin = p->anchorMax = p->pivot = {0.5f, 0.5f};
  GameObject& child = s.element("Child", 0, 0, 100, 50, &panel);
  auto* c = child.getComponent<RectTransform>();
  c->anchorMin = c->anchorMax = {1, 0.5f};
  c->pivot = {0.5f, 0.5f};
  expectRect(p->canvasRect(), 440, 300, 400, 200);
  expectRect(c->canvasRect(), 790, 375, 100, 50);
  expectRect(c->screenRect({1280, 800}), 790, 375, 100, 50);

  // Scaling the panel about its pivot (the screen centre) carries the child.
  panel.transform().setLocalScale({2, 2, 1});
  expectRect(p->canvasRect(), 240, 200, 800, 400);
  expectRect(c->canvasRect(), 940, 350, 200, 100);

  // The anchored position is the object's local position: moving one moves the other.
  panel.transform().setLocalScale({1, 1, 1});
  c->setAnchoredPosition({0, 100});
  EXPECT_EQ(child.transform().localPosition(), (Vec3{0, 100, 0}));
  expectRect(c->canvasRect(), 790, 475, 100, 50);
}

TEST(Layout, TweensMoveAndScaleElements) {
  UiScene s;
  TweenSystem& tweens = TweenSystem::install(s.world);
  GameObject& label = s.element("WarningText", 600, 400, 80, 20);
  label.addComponent<Text>().text = "Signal broke";
  auto rise = TweenRequest::moveTo(label, label.transform().position() + Vec3{0, 400, 0}, 1.5f);
  rise.ease = Ease::Linear;
  rise.axes = kAxisY;
  tweens.start(rise);
  for (int i = 0; i < 45; ++i) s.world.tick(1.f / 60);
  // Half way up: 200 units, which is 200 pixels on the reference screen.
  EXPECT_NEAR(label.getComponent<RectTransform>()->screenRect({1280, 800}).y, 800 - 600 - 20, 0.5f);
}

TEST(Layout, ElementsOutsideACanvasAreNotShown) {
  UiScene s;
  GameObject& loose = s.world.createObject("Loose");
  loose.addComponent<RectTransform>();
  loose.addComponent<Image>();
  EXPECT_FALSE(s.ui.shownRect(loose));
  GameObject& img = s.element("Img", 10, 10, 10, 10);
  auto& image = img.addComponent<Image>();
  EXPECT_TRUE(s.ui.shownRect(img));
  image.setEnabled(false);
  EXPECT_FALSE(s.ui.shownRect(img));
  image.setEnabled(true);
  img.setActive(false);
  EXPECT_FALSE(s.ui.shownRect(img));
}

}  // namespace
}  // namespace rh::test
