/*
 * Cuts a rectangle down to its filled part, for both the screen area and the sprite.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace rh {

Rect Image::filledRect(const Rect& r) const {
  const float f = std::clamp(fillAmount, 0.f, 1.f);
  switch (fill) {
    case FillDirection::LeftToRight: return {r.x, r.y, r.width * f, r.height};
    case FillDirection::RightToLeft: return {r.x + r.width * (1 - f), r.y, r.width * f, r.height};
    // Here y grows downwards: at height 100 and fill 0.25 the strip starts 75 down and is 25 high.
    case FillDirection::BottomToTop: return {r.x, r.y + r.height * (1 - f), r.width, r.height * f};
    case FillDirection::TopToBottom: return {r.x, r.y, r.width, r.height * f};
    default: return r;
  }
}

Rect Image::filledUv() const { return filledRect({0, 0, 1, 1}); }

}  // namespace rh
