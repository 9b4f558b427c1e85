#pragma once
// The root of a piece of interface. Its elements are laid out in reference
// units (origin at the bottom-left corner, +y up) for a screen of 1280 x 800.
// On a real screen one unit is the same number of pixels across and down, so
// nothing is squashed: the 1280 x 800 reference fits the screen's shorter
// side, and the canvas reaches further along the longer one (a 2400 x 1080
// phone gets a canvas of about 1778 x 800 units, a 4:3 tablet one of 1280 x
// 960). Elements anchored to an edge or a corner follow it there, so a layout
// that fits the reference keeps every element on screen on any shape.
//
// Disabling the canvas component hides everything under it and makes it deaf
// to fingers; the object itself stays active. Canvases draw in ascending sort
// order (equal orders in the order they were made); a canvas inside another
// draws in its parent's place and only adds its own on/off switch.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace rh {

class Canvas final : public Component {
  RH_COMPONENT(Canvas)
 public:
  static constexpr float kReferenceWidth = 1280.f;
  static constexpr float kReferenceHeight = 800.f;

  int sortOrder = 0;
  // A screen that covers all beneath it (a full-screen advert, a loading
  // card): while it shows, canvases of lower sort order are neither drawn nor
  // pressed.
  bool modal = false;
  // Arrow keys, Tab and Enter move through and press its buttons (menus; not
  // the driving screen, whose keys drive).
  bool keyboardNavigation = false;
  // The button that Escape or the system's back key presses while this canvas
  // is the top-most shown one that names one; empty: none.
  std::string backButton;

  // Drawn and taking input now.
  bool shown() const { return isActiveAndEnabled(); }
  // True when no canvas above this one.
  bool isRoot() const;

  // Pixels per reference unit on a screen of this size.
  static float scaleFor(Vec2 screenSize);
  // The canvas on that screen, in reference units: at least 1280 x 800.
  static Vec2 sizeFor(Vec2 screenSize);

  // Reference units (origin bottom-left, +y up) to screen pixels (origin
  // top-left, +y down) and back.
  static Vec2 toScreen(Vec2 canvasPoint, Vec2 screenSize);
  static Vec2 fromScreen(Vec2 screenPoint, Vec2 screenSize);
  static Rect toScreen(const Rect& canvasRect, Vec2 screenSize);
};

}  // namespace rh
