// The reference screen stretched to the screen of the moment.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "presentation/AutoScale.h"
#include "presentation/ScaleController.h"

namespace {

// One screen size with the results expected on it. The aspect is width divided by height.
struct Screen {
  float w, h;
  rh::Rect rect;  // scaledRect(100, 100, 200, 50)
  float aspect;
};

class Scaling : public ::testing::TestWithParam<Screen> {};

TEST_P(Scaling, RectanglesLengthsAndTheAspectFollowTheScreen) {
  const Screen& s = GetParam();
  rh::World world;
  rh::InputSystem::install(world).setScreenSize(s.w, s.h);
  const rh::Rect r = ScaleController::scaledRect(100, 100, 200, 50);
  EXPECT_FLOAT_EQ(r.x, s.rect.x);
  EXPECT_FLOAT_EQ(r.y, s.rect.y);
  EXPECT_FLOAT_EQ(r.width, s.rect.width);
  EXPECT_FLOAT_EQ(r.height, s.rect.height);
  // The result of scaledRect is also left in the static returnRect, which is checked right after
  // the call, before anything else could overwrite it.
  EXPECT_FLOAT_EQ(ScaleController::returnRect.height, s.rect.height);
  // The reference screen is 1280 by 800, so its full width and height must map to the whole of the
  // current screen.
  EXPECT_FLOAT_EQ(ScaleController::scaleWidth(1280), s.w);
  EXPECT_FLOAT_EQ(ScaleController::scaleHeight(800), s.h);

  rh::GameObject& o = world.createObject("Backdrop");
  o.transform().setLocalScale({2, 3, 4});
  auto& auto_ = o.addComponent<AutoScale>();
  // Only y is to take the aspect; x and z keep the 2 and 4 they were given.
  auto_._axis = CURRENT_AXIS::Y_AXIS;
  world.tick(1.f / 60);
  EXPECT_FLOAT_EQ(o.transform().localScale().y, s.aspect);
  EXPECT_FLOAT_EQ(o.transform().localScale().x, 2);
  EXPECT_FLOAT_EQ(o.transform().localScale().z, 4);
  // An axis out of range changes nothing.
  const rh::Vec3 kept = ScaleController::setObjectScale(o.transform(), static_cast<CURRENT_AXIS>(7));
  EXPECT_FLOAT_EQ(kept.y, s.aspect);
}

// The first row is the reference screen itself, where nothing changes. In the second the factors
// are 1920 / 1280 = 1.5 across and 1080 / 800 = 1.35 down, so x 100 becomes 150, y 100 becomes 135
// and height 50 becomes 67.5.
INSTANTIATE_TEST_SUITE_P(Screens, Scaling,
                         ::testing::Values(Screen{1280, 800, {100, 100, 200, 50}, 1.6f},
                                           Screen{1920, 1080, {150, 135, 300, 67.5f}, 1920.f / 1080.f}));

}  // namespace
