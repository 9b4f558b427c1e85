/*
 * Checks the easing curves in three ways: sample points against known values, exact results at and
 * beyond both ends, and the lookup from name to curve. The sample table refers to curves by name,
 * so each row passes through easeFromName before evaluateEase.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

namespace rh {
namespace {

// One sample of one curve. For example, easeInOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and at
// 0.75 it mirrors to 1 - 0.125 = 0.875.
struct EaseCase {
  const char* name;
  float t;
  float expected;
};

// Reference values worked out by hand from the curves' textbook formulas.
const EaseCase kCases[] = {
    {"linear", 0.25f, 0.25f},
    {"easeInSine", 0.5f, 1.f - std::cos(0.25f * 3.14159265f)},
    {"easeOutSine", 0.5f, std::sin(0.25f * 3.14159265f)},
    {"easeInOutSine", 0.25f, (1.f - std::cos(0.25f * 3.14159265f)) / 2.f},
    {"easeInQuad", 0.5f, 0.25f},
    {"easeOutQuad", 0.5f, 0.75f},
    {"easeInOutQuad", 0.25f, 0.125f},
    {"easeInOutQuad", 0.75f, 0.875f},
    {"easeInCubic", 0.5f, 0.125f},
    {"easeOutCubic", 0.5f, 0.875f},
    {"easeInOutCubic", 0.25f, 0.0625f},
    {"easeInQuart", 0.5f, 0.0625f},
    {"easeOutQuart", 0.5f, 0.9375f},
    {"easeInOutQuart", 0.25f, 0.03125f},
    {"easeInQuint", 0.5f, 0.03125f},
    {"easeOutQuint", 0.5f, 0.96875f},
    {"easeInOutQuint", 0.25f, 0.015625f},
    {"easeInExpo", 0.5f, 0.03125f},
    {"easeOutExpo", 0.5f, 0.96875f},
    {"easeInOutExpo", 0.25f, 0.015625f},
    {"easeInCirc", 0.5f, 1.f - std::sqrt(0.75f)},
    {"easeOutCirc", 0.5f, std::sqrt(0.75f)},
    {"easeInOutCirc", 0.25f, (1.f - std::sqrt(0.75f)) / 2.f},
    {"easeInBack", 0.5f, -0.0876975f},
    {"easeOutBack", 0.5f, 1.0876975f},
    {"easeInOutBack", 0.5f, 0.5f},
    {"easeInElastic", 0.5f, -0.015625f},
    {"easeOutElastic", 0.5f, 1.015625f},
    {"easeInOutElastic", 0.5f, 0.5f},
    {"easeInBounce", 0.5f, 0.234375f},
    {"easeOutBounce", 0.5f, 0.765625f},
    {"easeOutBounce", 0.2f, 7.5625f * 0.04f},
    {"easeInOutBounce", 0.5f, 0.5f},
};

TEST(Ease, CurvesMatchKnownValues) {
  for (const auto& c : kCases) {
    auto e = easeFromName(c.name);
    // Stops here on an unknown name, because the next line dereferences the result.
    ASSERT_TRUE(e) << c.name;
    EXPECT_NEAR(evaluateEase(*e, c.t), c.expected, 1e-4f) << c.name << " at " << c.t;
  }
}

TEST(Ease, EveryCurveLandsExactlyOnItsEnds) {
  // Walks the enum by number, so it needs values without gaps and EaseInOutBounce as the last one.
  // A curve added after it would not be visited.
  for (int i = 0; i <= static_cast<int>(Ease::EaseInOutBounce); ++i) {
    const Ease e = static_cast<Ease>(i);
    EXPECT_EQ(evaluateEase(e, 0.f), 0.f) << easeName(e);
    // Compared exactly, not within a tolerance: a tween that ends on its target value needs a
    // factor of exactly 1.
    EXPECT_EQ(evaluateEase(e, 1.f), 1.f) << easeName(e);
    // Times outside 0 to 1 are clamped to the nearer end.
    EXPECT_EQ(evaluateEase(e, -0.5f), 0.f) << easeName(e);
    EXPECT_EQ(evaluateEase(e, 1.5f), 1.f) << easeName(e);
    EXPECT_EQ(easeFromName(easeName(e)), e);
  }
}

TEST(Ease, NamesAreCaseInsensitiveAndUnknownNamesAreRefused) {
  EXPECT_EQ(easeFromName("EaseOutBack"), Ease::EaseOutBack);
  EXPECT_EQ(easeFromName("LINEAR"), Ease::Linear);
  EXPECT_FALSE(easeFromName("easeOutWobble"));
  EXPECT_FALSE(easeFromName(""));
}

}  // namespace
}  // namespace rh
