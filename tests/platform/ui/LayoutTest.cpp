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

TEST(Layout, TheReferenceFitsTheShorterSideAndEdgesFollowTheScreen) {
  UiScene s;
  // Anchored to the top-left corner, 100 units in from both edges.
  GameObject& o = s.element("Panel", 0, 0, 200, 50);
  auto* rt = o.getComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
  rt->setAnchoredPosition({100, -100});
  // Anchored to the bottom-right corner.
  GameObject& corner = s.element("Corner", 0, 0, 100, 100);
  auto* c = corner.getComponent<RectTransform>();
  c->anchorMin = c->anchorMax = c->pivot = {1, 0};
  c->setAnchoredPosition({-20, 20});
  // Stretched over the whole canvas with a 10-unit margin.
  GameObject& full = s.element("Backdrop", 0, 0, -20, -20);
  auto* f = full.getComponent<RectTransform>();
  f->anchorMin = {0, 0};
  f->anchorMax = {1, 1};
  f->pivot = {0.5f, 0.5f};

  struct Case {
    Vec2 screen;
    float scale;  // pixels per unit: the shorter side decides
  };
  for (const Case& k : {Case{{1280, 800}, 1}, Case{{1920, 1080}, 1.35f}, Case{{2400, 1080}, 1.35f},
                        Case{{1024, 768}, 0.8f}, Case{{2048, 1536}, 1.6f}}) {
    SCOPED_TRACE(testing::Message() << k.screen.x << "x" << k.screen.y);
    EXPECT_NEAR(Canvas::scaleFor(k.screen), k.scale, 1e-4f);
    // Never squashed: a unit is as many pixels across as down.
    expectRect(rt->screenRect(k.screen), 100 * k.scale, 100 * k.scale, 200 * k.scale, 50 * k.scale);
    expectRect(c->screenRect(k.screen), k.screen.x - 120 * k.scale, k.screen.y - 120 * k.scale, 100 * k.scale,
               100 * k.scale);
    expectRect(f->screenRect(k.screen), 10 * k.scale, 10 * k.scale, k.screen.x - 20 * k.scale, k.screen.y - 20 * k.scale);
  }
  // The input's screen is the world's: sizes follow it.
  s.input.setScreenSize(2400, 1080);
  EXPECT_NEAR(f->size().x, 2400 / 1.35f - 20, 1e-2f);
  EXPECT_NEAR(f->size().y, 780, 1e-3f);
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
