#include <gtest/gtest.h>

#include <cmath>

#include "platform/assets/PngFile.h"
#include "content/sprites/Shape.h"
#include "content/sprites/SpriteLibrary.h"
#include "content/sprites/SpritePainter.h"
#include "platform/engine/Log.h"
#include "support/TempDir.h"

namespace rh {
namespace {

TEST(PngFile, RoundTripsEveryPixelThroughAFile) {
  // A picture with every filter's worst case: edges, gradients, transparency.
  Bitmap img(37, 23);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      img.setPixel(x, y, {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11), static_cast<uint8_t>((x * y) % 256),
                          static_cast<uint8_t>(x > 20 ? 0 : 255 - y)});
  testing_support::TempDir dir;
  ASSERT_TRUE(writePng(dir.file("a.png"), img));
  std::string error;
  auto back = readPng(dir.file("a.png"), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, img);
}

TEST(PngFile, RefusesDamagedFilesWithAReason) {
  std::vector<uint8_t> bytes = encodePng(Bitmap(4, 4));
  std::string error;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> flipped = bytes;
  flipped[40] ^= 0xff;  // inside the image data: its checksum no longer matches
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 30);
  const Case cases[] = {{"empty", {}}, {"not png", {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {"bit flip", flipped}, {"cut", cut}};
  for (const Case& c : cases) {
    error.clear();
    EXPECT_FALSE(decodePng(c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  EXPECT_FALSE(readPng("/nonexistent/x.png", &error));
  EXPECT_NE(error.find("/nonexistent/x.png"), std::string::npos);
}

TEST(SpritePainter, EdgesAreAntiAliasedAndShapesCombine) {
  SpritePainter p(40, 20);
  p.fill(Shape::circle({10, 10.5f}, 6.25f) | Shape::rect({24, 4, 12, 12}), Color(1, 0, 0, 1));
  p.fill(Shape::circle({30, 10}, 3), Color(0, 0, 1, 0.5f));
  const Bitmap img = p.toImage();
  EXPECT_EQ(img.pixel(10, 10), (Rgba8{255, 0, 0, 255}));  // inside
  EXPECT_EQ(img.pixel(1, 1).a, 0);                         // outside
  // The circle's edge passes a quarter of the way into pixel 16: partly covered.
  EXPECT_EQ(img.pixel(15, 10).a, 255);
  EXPECT_NEAR(img.pixel(16, 10).a, 64, 3);
  EXPECT_EQ(img.pixel(17, 10).a, 0);
  // Half-transparent blue over opaque red: still opaque, a mix of both.
  const Rgba8 mixed = img.pixel(30, 10);
  EXPECT_EQ(mixed.a, 255);
  EXPECT_NEAR(mixed.r, 128, 2);
  EXPECT_NEAR(mixed.b, 128, 2);
}

TEST(SpriteLibrary, PaintsEveryNamedSpriteAndNothingElse) {
  for (const std::string& name : SpriteLibrary::names()) {
    SCOPED_TRACE(name);
    auto img = SpriteLibrary::shared().get(name);
    ASSERT_TRUE(img);
    ASSERT_FALSE(img->empty());
    // Something is drawn, yet the corners stay clear (sprites sit on anything).
    size_t opaque = 0;
    for (int y = 0; y < img->height(); ++y)
      for (int x = 0; x < img->width(); ++x) opaque += img->pixel(x, y).a > 200;
    EXPECT_GT(opaque, static_cast<size_t>(img->width() * img->height() / 10));
    if (name != "LeverFill" && name != "DirectionFill") {
      EXPECT_EQ(img->pixel(0, 0).a, 0);
    }
  }
  EXPECT_EQ(SpriteLibrary::shared().get("IconHorn"), SpriteLibrary::shared().get("IconHorn"));
  LogCapture log;
  EXPECT_EQ(SpriteLibrary::shared().get("IconNope"), nullptr);
  EXPECT_TRUE(log.contains("Unknown sprite \"IconNope\""));
}

}  // namespace
}  // namespace rh
