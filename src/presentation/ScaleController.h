#pragma once
// Lengths and rectangles of the 1280 x 800 reference screen stretched to the
// screen of the moment (each axis on its own, unlike the canvases, which keep
// one unit as many pixels across as down), and the screen's aspect ratio put
// on one axis of an object's scale. The screen is the running world's input
// screen; the results of the last computation are kept, as callers read them.
#include "core/Enumerations.h"
#include "platform/engine/Math.h"

namespace rh {
class Transform;
}

class ScaleController {
 public:
  ScaleController() = delete;

  static constexpr float customWidth = 1280.0f;
  static constexpr float customHeight = 800.0f;

  static inline rh::Rect returnRect{0, 0, 0, 0};
  static inline float yValue = 0, yDivValue = 0;

  // W, H: the screen in pixels (the reference screen when no world runs).
  static rh::Vec2 screen();
  static rh::Rect scaledRect(float x, float y, float width, float height);
  static rh::Rect scaledRect(const rh::Rect& rect) { return scaledRect(rect.x, rect.y, rect.width, rect.height); }
  static float scaleWidth(float width);
  static float scaleHeight(float height);
  // Sets the axis `_cAxis` of the local scale to W / H (times `multiplier`)
  // and returns the local scale; any other axis value leaves it as it is.
  static rh::Vec3 setObjectScale(rh::Transform& trans, CURRENT_AXIS _cAxis, float multiplier = 1);
  static void scaledRected(float btnWidth, float btnHeight, float maxScreen, float minScreen);

 private:
  static inline rh::Vec3 Vec3{1, 1, 1};
  static inline float xValue = 0, xDivValue = 0;
};
