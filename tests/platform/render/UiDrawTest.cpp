// The interface drawn for real: whole, linearly filled and radially filled
// images, and a label, over a scene with no camera (a black screen); over a
// 3D view drawn at half the resolution, still to the pixel; and a shade over
// the whole screen, which darkens the view and what was drawn before it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "GlTestWindow.h"
#include "platform/engine/World.h"
#include "RenderTestMeshes.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace rh;

namespace {

class UiDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto system = openTestRenderSystem();
    if (!system) GTEST_SKIP() << "no OpenGL 3.3 context here";
    render = &world.addSystem(std::move(system));
    canvas = &world.createObject("Canvas").transform();
    canvas->gameObject().addComponent<Canvas>();
  }
  // An element with its bottom-left corner at (x, y) on the 1280 x 800 reference screen.
  GameObject& element(float x, float y, float w, float h) {
    GameObject& o = world.createObject("Element", canvas);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.setAnchoredPosition({x, y});
    rt.sizeDelta = {w, h};
    return o;
  }
  Image& image(float x, float y, float w, float h, Color c) {
    auto& im = element(x, y, w, h).addComponent<Image>();
    im.setColor(c);
    return im;
  }
  void draw() {
    world.tick(1.f / 60.f);
    pixels = render->readFrame(width, height);
  }
  // Red of a pixel given in reference-screen units (origin bottom-left).
  int red(float x, float y) const { return channel(x, y, 0); }
  int channel(float x, float y, int c) const {
    const int px = static_cast<int>(x), py = height - 1 - static_cast<int>(y);
    return pixels[(static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4 + c];
  }

  World world;
  RenderSystem* render = nullptr;
  Transform* canvas = nullptr;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

TEST_F(UiDrawTest, FillsShowTheRightPartOfTheImage) {
  image(100, 100, 200, 100, {1, 0, 0, 1});
  Image& half = image(400, 100, 200, 100, {1, 0, 0, 1});
  half.fill = FillDirection::LeftToRight;
  half.fillAmount = 0.5f;
  Image& quarter = image(700, 100, 200, 200, {1, 0, 0, 1});
  quarter.fill = FillDirection::Radial;  // clockwise from the top: the top-right quarter
  quarter.fillAmount = 0.25f;
  Image& gone = image(1000, 100, 100, 100, {1, 0, 0, 1});
  gone.fill = FillDirection::BottomToTop;
  gone.fillAmount = 0;
  draw();
  ASSERT_EQ(width, 1280);
  EXPECT_GT(red(200, 150), 250);
  EXPECT_GT(red(450, 150), 250);
  EXPECT_LT(red(550, 150), 5);
  EXPECT_GT(red(850, 250), 250);  // top right
  EXPECT_LT(red(750, 250), 5);    // top left
  EXPECT_LT(red(850, 150), 5);    // bottom right
  EXPECT_LT(red(1050, 150), 5);
}

TEST_F(UiDrawTest, LaterElementsDrawOverEarlierOnesWithTheirAlpha) {
  image(100, 100, 300, 300, {1, 0, 0, 1});
  image(200, 200, 300, 300, {0, 0, 1, 0.5f});
  draw();
  EXPECT_GT(red(150, 150), 250);
  EXPECT_NEAR(red(300, 300), 128, 3);
  EXPECT_NEAR(channel(300, 300, 2), 128, 3);
  EXPECT_NEAR(channel(450, 450, 2), 128, 3);  // half blue over black
}

TEST_F(UiDrawTest, LabelsAreDrawnInsideTheirRectangle) {
  GameObject& o = element(100, 600, 600, 100);
  auto& t = o.addComponent<Text>();
  t.text = "Go Ahead for Next Station";
  t.fontSize = 40;
  t.alignment = TextAlign::Left;
  draw();
  int lit = 0, outside = 0;
  for (int y = 0; y < 800; y += 2)
    for (int x = 0; x < 1280; x += 2) {
      if (red(float(x), float(y)) < 128) continue;
      const bool inside = x >= 100 && x < 700 && y >= 600 && y < 700;
      (inside ? lit : outside) += 1;
    }
  EXPECT_GT(lit, 400);
  EXPECT_EQ(outside, 0);
  // Left aligned: the first glyph starts near the left edge.
  bool nearLeftEdge = false;
  for (int y = 600; y < 700; ++y)
    for (int x = 100; x < 120; ++x) nearLeftEdge |= red(float(x), float(y)) > 128;
  EXPECT_TRUE(nearLeftEdge);
}

TEST_F(UiDrawTest, AHalfScaleViewFillsTheFrameAndTheInterfaceStaysSharp) {
  auto& camera = world.createObject("Camera").addComponent<Camera>();
  camera.clearMode = ClearMode::SolidColor;
  camera.backgroundColor = {0, 0, 1, 1};
  render->setRenderScale(0.5f);
  image(401, 201, 300, 300, {1, 0, 0, 1});
  draw();
  ASSERT_EQ(width, 1280);
  ASSERT_EQ(height, 800);
  EXPECT_FLOAT_EQ(render->renderScale(), 0.5f);
  // The view's colour reaches every corner of the frame.
  for (const auto& [x, y] : {std::pair{0.5f, 0.5f}, {1279.5f, 0.5f}, {0.5f, 799.5f}, {1279.5f, 799.5f}})
    EXPECT_GT(channel(x, y, 2), 250) << x << "," << y;
  // The image's edges are on its pixels: drawn after the view was stretched.
  EXPECT_LT(red(400.5f, 300), 5);
  EXPECT_GT(red(401.5f, 300), 250);
  EXPECT_GT(red(700.5f, 300), 250);
  EXPECT_LT(red(701.5f, 300), 5);
}

// The shade is worked into the colours under it rather than blended over
// them; the picture must come out as blending would have made it.
TEST_F(UiDrawTest, AShadeOverTheWholeScreenDarkensTheViewAndWhatLiesUnderItOnly) {
  auto& camera = world.createObject("Camera").addComponent<Camera>();
  camera.clearMode = ClearMode::SolidColor;
  camera.backgroundColor = {0.8f, 0.6f, 0.4f, 1};
  // A white surface in the middle of the view, and an over-bright one (clamped before it is shaded).
  auto white = std::make_shared<Material>("white");
  white->shader = ShaderKind::Unlit;
  auto glowing = std::make_shared<Material>("glowing", Color{1, 1, 1, 1});
  glowing->shader = ShaderKind::Unlit;
  glowing->emission = {0.5f, 0.5f, 0.5f, 1};
  for (auto [x, m] : {std::pair{-1.5f, white}, std::pair{1.5f, glowing}}) {
    GameObject& o = world.createObject("slab");
    o.transform().setPosition({x, 0, 10});
    o.transform().setLocalScale({2, 2, 1});
    o.addComponent<MeshRenderer>(test::unitCube(), m);
  }
  image(100, 100, 200, 200, {1, 0, 0, 1});
  image(150, 150, 200, 200, {0, 0, 1, 0.5f});
  GameObject& shade = element(0, 0, 0, 0);
  auto& rt = *shade.getComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  shade.addComponent<Image>().setColor({0.1f, 0.2f, 0.3f, 0.5f});
  image(1000, 100, 100, 100, {0, 1, 0, 1});
  draw();
  // Half of what lay under it and half of the shade's own colour.
  auto under = [](float c, float shadeColour) { return 0.5f * c * 255.f + 0.5f * shadeColour * 255.f; };
  const std::pair<float, float> places[] = {{20, 780}, {120, 120}, {320, 320}, {250, 250}, {560, 400}, {720, 400}};
  const Color expected[] = {{0.8f, 0.6f, 0.4f, 1}, {1, 0, 0, 1}, {0.4f, 0.3f, 0.7f, 1}, {0.5f, 0, 0.5f, 1},
                            {1, 1, 1, 1},          {1, 1, 1, 1}};
  for (size_t i = 0; i < std::size(places); ++i) {
    const auto [x, y] = places[i];
    EXPECT_NEAR(channel(x, y, 0), under(expected[i].r, 0.1f), 3) << x << "," << y;
    EXPECT_NEAR(channel(x, y, 1), under(expected[i].g, 0.2f), 3) << x << "," << y;
    EXPECT_NEAR(channel(x, y, 2), under(expected[i].b, 0.3f), 3) << x << "," << y;
  }
  // What is drawn after it is not shaded.
  EXPECT_GT(channel(1050, 150, 1), 250);
  EXPECT_LT(red(1050, 150), 5);
}

}  // namespace
