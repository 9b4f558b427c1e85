#pragma once
// A picture on the interface: a sprite by name, tinted by a colour, drawn
// whole or filled part way (a gauge, a countdown ring). An image with
// raycastTarget catches fingers: they press the nearest button or slider at or
// above it, or nothing, but never what lies underneath.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/tween/ColorTarget.h"

namespace rh {

enum class FillDirection {
  None,         // drawn whole
  LeftToRight,
  RightToLeft,
  BottomToTop,
  TopToBottom,
  Radial,       // clockwise from the top
};

class Image final : public Component, public ColorTarget {
  RH_COMPONENT(Image)
 public:
  std::string sprite;  // empty: a plain rectangle in the colour
  FillDirection fill = FillDirection::None;
  float fillAmount = 1;  // 0..1 of the image shown when filled
  // Nine-slice: this many of the sprite's pixels at each edge keep their size
  // (a pixel to a reference unit) while the middle stretches, so a card's
  // rounded corners stay round at any size. 0: the sprite stretches whole.
  float slice = 0;
  bool raycastTarget = true;

  Color color() const override { return color_; }
  void setColor(const Color& c) override { color_ = c; }

  // The part of `screenRect` a linear fill shows, and the matching part of the
  // sprite (u, v from its top-left corner, as fractions). Whole for None and
  // Radial.
  Rect filledRect(const Rect& screenRect) const;
  Rect filledUv() const;

 private:
  Color color_{1, 1, 1, 1};
};

}  // namespace rh
