// The demo scene drawn for real, offscreen on Mesa (SDL_VIDEODRIVER=offscreen),
// and read back: sky, lit scene, scrolling texture, lamp and interface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "demo/RenderDemo.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/GlTestWindow.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSystem.h"
#include "support/PngReader.h"
#include "support/TempDir.h"

using namespace rh;

namespace {

struct Rgb {
  int r, g, b;
};

class RenderDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto system = openTestRenderSystem();
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so render is never used
    // while it is still null.
    if (!system) GTEST_SKIP() << "no OpenGL 3.3 context here";
    // The world takes ownership of the system; render only points at it and is valid for as long
    // as the world is.
    render = &world.addSystem(std::move(system));
    registerRenderDemo(world);
    ASSERT_TRUE(world.loadScene("RenderDemo"));
  }
  // Advances n frames of a sixtieth of a second and reads back only the last. pixels, width and
  // height stay empty until the first call, and then keep that picture until the next one.
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.tick(1.f / 60.f);
    pixels = render->readFrame(width, height);
  }
  Rgb at(int x, int y) const {
    // Pixels are four bytes each, stored row by row from the top. At a width of 1280, at(640, 4)
    // starts at byte (4 * 1280 + 640) * 4 = 23040. There is no bounds check, so the point must lie
    // inside the frame.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  static bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }
  // Sum of the channels over a block, to compare brightness between frames.
  long brightness(int x0, int y0, int w, int h) const {
    long sum = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const Rgb c = at(x, y);
        sum += c.r + c.g + c.b;
      }
    return sum;
  }
  // Copies the colour bytes of a block without alpha, so that two moments can be compared exactly
  // after pixels has been overwritten.
  std::vector<uint8_t> block(int x0, int y0, int w, int h) const {
    std::vector<uint8_t> out;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const Rgb c = at(x, y);
        out.insert(out.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b)});
      }
    return out;
  }

  World world;
  RenderSystem* render = nullptr;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

::testing::AssertionResult colourNear(const char*, const char*, const char*, Rgb got, Rgb want, int tol) {
  // The tolerance applies to each channel by itself: with 14, a wanted red of 139 accepts 125 to
  // 153, however well the other two match.
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
                                       << ", " << want.g << ", " << want.b << ") within " << tol;
}

TEST_F(RenderDemoTest, DrawsTheSkyTheSceneAndTheInterface) {
  frames(10);
  ASSERT_EQ(width, 1280);
  ASSERT_EQ(height, 800);
  std::set<uint32_t> colours;
  // Looks at every 97th pixel, about 10,600 of the 1,024,000. As 97 shares no factor with the
  // width of 1280, the sampled columns shift from row to row and do not fall into vertical
  // stripes.
  for (size_t i = 0; i < pixels.size(); i += 4 * 97)
    colours.insert(uint32_t(pixels[i]) << 16 | uint32_t(pixels[i + 1]) << 8 | pixels[i + 2]);
  EXPECT_GT(colours.size(), 500u) << "the frame is nearly blank";
  // The sky's top, and the face of the orange lamp button.
  EXPECT_PRED_FORMAT3(colourNear, at(640, 4), (Rgb{139, 173, 230}), 14);
  EXPECT_PRED_FORMAT3(colourNear, at(1060, 700), (Rgb{251, 180, 77}), 14);
  EXPECT_GT(render->stats().batches, 0u);
}

TEST_F(RenderDemoTest, TheSignScrollsAndTheLampLightsTheGround) {
  frames(5);
  const auto sign = block(380, 300, 160, 40);
  // Both references must be taken before the lamp is switched off, because the next call to frames
  // replaces the picture.
  const long lit = brightness(690, 430, 40, 40);
  GameObject* lamp = world.find("LampLight");
  ASSERT_NE(lamp, nullptr);
  lamp->getComponent<Light>()->setEnabled(false);
  frames(20);
  EXPECT_NE(block(380, 300, 160, 40), sign) << "the chevrons did not move";
  // The 20 frames cover a third of a second. The ground must lose more than 3% of its brightness,
  // so a tiny difference between frames does not pass for the lamp going out.
  EXPECT_LT(brightness(690, 430, 40, 40), lit * 0.97) << "switching the lamp off left the ground as bright";
}

TEST_F(RenderDemoTest, ScreenshotsAreThePngOfTheLastFrame) {
  testing_support::TempDir dir;
  {
    LogCapture log;
    // Nothing has been ticked yet, so there is no picture to save: the call must report failure
    // and log why, not write a blank file.
    EXPECT_FALSE(render->saveScreenshot(dir.file("early.png")));
    EXPECT_TRUE(log.containsPrefix("no frame has been drawn yet"));
  }
  frames(3);
  ASSERT_TRUE(render->saveScreenshot(dir.file("shot.png")));
  auto png = testing_support::readPng(dir.file("shot.png"));
  ASSERT_TRUE(png);
  ASSERT_EQ(png->width(), 1280);
  ASSERT_EQ(png->height(), 800);
  // PNG loses nothing, so the bytes must be identical to the frame read back, alpha and row order
  // included; an image saved upside down would fail here.
  EXPECT_EQ(png->bytes(), pixels);
  // Missing folders are not created; the save just reports failure.
  EXPECT_FALSE(render->saveScreenshot(dir.file("no/such/dir/shot.png")));
}

}  // namespace
