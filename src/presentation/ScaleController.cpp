/*
 * Converts reference-screen lengths by one ratio per axis. Except for scaledRected, which works
 * from its arguments alone, the conversions read the screen anew on each call, so a resize shows
 * up the next time. Kept results are static, so each call overwrites the last.
 */
#include "presentation/ScaleController.h"

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"

rh::Vec2 ScaleController::screen() {
  const rh::World* w = rh::World::current();
  const rh::Input* in = w ? rh::InputSystem::of(*w) : nullptr;
  const rh::Vec2 s = in ? in->screenSize() : rh::Vec2(0, 0);
  // Falling back on a zero size too keeps the aspect ratio's division by height away from zero.
  return s.x > 0 && s.y > 0 ? s : rh::Vec2(customWidth, customHeight);
}

rh::Rect ScaleController::scaledRect(float x, float y, float width, float height) {
  const rh::Vec2 s = screen();
  // At 1920 x 1200 both ratios are 1.5, so the point 100, 40 becomes 150, 60.
  returnRect = {s.x * x / customWidth, s.y * y / customHeight, s.x * width / customWidth, s.y * height / customHeight};
  return returnRect;
}

float ScaleController::scaleWidth(float width) { return screen().x * width / customWidth; }
float ScaleController::scaleHeight(float height) { return screen().y * height / customHeight; }

rh::Vec3 ScaleController::setObjectScale(rh::Transform& trans, CURRENT_AXIS _cAxis, float multiplier) {
  const rh::Vec2 s = screen();
  rh::Vec3 scale = trans.localScale();
  const float aspect = s.x / s.y * multiplier;
  switch (_cAxis) {
    case CURRENT_AXIS::X_AXIS: scale.x = aspect; break;
    case CURRENT_AXIS::Y_AXIS: scale.y = aspect; break;
    case CURRENT_AXIS::Z_AXIS: scale.z = aspect; break;
    default: return scale;
  }
  trans.setLocalScale(scale);
  return scale;
}

void ScaleController::scaledRected(float btnWidth, float btnHeight, float maxScreen, float minScreen) {
  xValue = btnWidth / btnHeight;
  xDivValue = btnWidth * minScreen / maxScreen;
  // The terms cancel to maxScreen / btnWidth here and maxScreen / btnHeight below: 200 x 50 with
  // screens 1000 and 500 gives 5 and 20.
  yDivValue = minScreen / xDivValue;
  yValue = xValue * yDivValue;
}
