#include <gtest/gtest.h>

#include <cmath>

#include "content/sprites/Shape.h"
#include "content/sprites/SpritePainter.h"
#include "content/sprites/SpriteRecipes.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/Bitmap.h"
#include "platform/engine/Log.h"

namespace rh {
namespace {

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

TEST(SpriteRecipes, PaintsEveryNamedSpriteAndNothingElse) {
  SpriteRegistry& sprites = SpriteRegistry::shared();
  for (const std::string& name : sprites.names()) {
    SCOPED_TRACE(name);
    auto img = sprites.get(name);
    ASSERT_TRUE(img);
    ASSERT_FALSE(img->empty());
    // Something is drawn, yet the corners stay clear (sprites sit on anything).
    size_t opaque = 0;
    for (int y = 0; y < img->height(); ++y)
      for (int x = 0; x < img->width(); ++x) opaque += img->pixel(x, y).a > 200;
    EXPECT_GT(opaque, static_cast<size_t>(img->width() * img->height() / 10));
    // Fills and full pictures reach their corners.
    if (name != "LeverFill" && name != "DirectionFill" && name != "TitleBackdrop") {
      EXPECT_EQ(img->pixel(0, 0).a, 0);
    }
  }
  EXPECT_EQ(sprites.get("IconHorn"), sprites.get("IconHorn"));
  LogCapture log;
  EXPECT_EQ(sprites.get("IconNope"), nullptr);
  EXPECT_TRUE(log.contains("Unknown sprite \"IconNope\""));
}

}  // namespace
}  // namespace rh
