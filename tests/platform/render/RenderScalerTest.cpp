// How the 3D view's resolution follows the frame time.
#include <gtest/gtest.h>

#include "platform/render/RenderScaler.h"

using namespace rh;

namespace {

// Feeds `frames` frames whose busy time is `cost(scale)` at the scale in use.
template <class Cost>
void run(RenderScaler& s, int frames, Cost cost) {
  for (int i = 0; i < frames; ++i) s.addFrame(cost(s.scale()));
}

// A frame with `fixed` seconds that no scale changes and `pixels` seconds at full size.
auto frameOf(double fixed, double pixels) {
  return [=](float scale) { return fixed + pixels * scale * scale; };
}

}  // namespace

TEST(RenderScalerTest, AFixedScaleNeverMoves) {
  RenderScaler s;
  EXPECT_EQ(s.scale(), 1.f);
  EXPECT_FALSE(s.automatic());
  run(s, 600, frameOf(0.02, 0.02));
  EXPECT_EQ(s.scale(), 1.f);
  s.setFixed(0.7f);
  run(s, 600, frameOf(0.0, 0.001));
  EXPECT_FLOAT_EQ(s.scale(), 0.7f);
  s.setFixed(0.1f);
  EXPECT_FLOAT_EQ(s.scale(), RenderScaler::kMinScale);
}

TEST(RenderScalerTest, SettlesWhereFramesFitTheBudgetAndStaysThere) {
  struct Case {
    double fixed, pixels;
    float lowest, highest;  // where it may settle
  };
  const Case cases[] = {
      {0.002, 0.005, 1.f, 1.f},    // a quick machine keeps the full picture
      {0.004, 0.016, 0.7f, 0.8f},  // 20 ms at full size: between 0.7 and 0.8
      {0.004, 0.060, 0.5f, 0.5f},  // hopeless: as small as it goes
  };
  for (const Case& c : cases) {
    RenderScaler s;
    s.setFixed(0);
    run(s, 1200, frameOf(c.fixed, c.pixels));
    const float settled = s.scale();
    EXPECT_GE(settled, c.lowest - 1e-4f) << c.pixels;
    EXPECT_LE(settled, c.highest + 1e-4f) << c.pixels;
    // Once settled it does not swing.
    for (int i = 0; i < 3000; ++i) {
      s.addFrame(frameOf(c.fixed, c.pixels)(s.scale()));
      ASSERT_EQ(s.scale(), settled) << c.pixels << " at frame " << i;
    }
  }
}

TEST(RenderScalerTest, OneSlowFrameOrASceneBuildMovesNothing) {
  RenderScaler s;
  s.setFixed(0);
  for (int i = 0; i < 600; ++i) s.addFrame(i % 20 == 0 ? 0.2 : 0.008);
  EXPECT_EQ(s.scale(), 1.f);
  s.skipFrames(30);
  run(s, 30, [](float) { return 0.5; });
  run(s, 60, frameOf(0.002, 0.005));
  EXPECT_EQ(s.scale(), 1.f);
}

TEST(RenderScalerTest, AStepThatDoesNotHelpIsTakenBackAndNotRetriedAtOnce) {
  RenderScaler s;
  s.setFixed(0);
  // Slow, but not for its pixels: a smaller view costs as much.
  int changes = 0;
  for (int i = 0; i < RenderScaler::kFramesBeforeRetry; ++i) changes += s.addFrame(0.02) ? 1 : 0;
  EXPECT_EQ(s.scale(), 1.f);
  EXPECT_EQ(changes, 2);  // down once, back up once
}

TEST(RenderScalerTest, ComesBackUpWhenFramesGetQuick) {
  RenderScaler s;
  s.setFixed(0);
  run(s, 600, frameOf(0.004, 0.060));
  EXPECT_FLOAT_EQ(s.scale(), RenderScaler::kMinScale);
  run(s, 600, frameOf(0.002, 0.004));
  EXPECT_EQ(s.scale(), 1.f);
}
