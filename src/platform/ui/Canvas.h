#pragma once
// The root of a piece of interface. Its elements are laid out on the
// reference screen of 1280 x 800 units (origin at the bottom-left corner, +y
// up) which is stretched over the real screen, each axis on its own.
//
// Disabling the canvas component hides everything under it and makes it deaf
// to fingers; the object itself stays active. Canvases draw in ascending sort
// order (equal orders in the order they were made); a canvas inside another
// draws in its parent's place and only adds its own on/off switch.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace rh {

class Canvas final : public Component {
  RH_COMPONENT(Canvas)
 public:
  static constexpr float kReferenceWidth = 1280.f;
  static constexpr float kReferenceHeight = 800.f;

  int sortOrder = 0;

  // Drawn and taking input now.
  bool shown() const { return isActiveAndEnabled(); }
  // True when no canvas above this one.
  bool isRoot() const;

  // Reference-screen units (origin bottom-left, +y up) to screen pixels
  // (origin top-left, +y down) and back.
  static Vec2 toScreen(Vec2 canvasPoint, Vec2 screenSize);
  static Vec2 fromScreen(Vec2 screenPoint, Vec2 screenSize);
  static Rect toScreen(const Rect& canvasRect, Vec2 screenSize);
};

}  // namespace rh
