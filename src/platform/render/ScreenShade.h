#pragma once
// A shade of one colour laid over the whole screen, such as the dimming
// behind a pop-up. Blending it over a million pixels is a good part of a
// software rasteriser's frame, so it is taken out of the interface's list
// and worked into the colour of everything it lies over as that is drawn:
// the 3D view and the interface items listed before it. Blending is linear,
// so the picture is the same to within a step of 8 bits.
#include <cstddef>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/UiDrawItem.h"

namespace rh {

struct ScreenShade {
  size_t itemsUnder = 0;  // the interface items drawn before it
  float keep = 1;         // how much of a colour under it still shows
  Vec3 add{0, 0, 0};      // its own colour times its opacity

  bool none() const { return keep == 1 && add == Vec3(0, 0, 0); }
  Vec3 apply(const Vec3& c) const { return c * keep + add; }

  // Takes the first plain image covering the whole `screen` out of `items`,
  // if there is one, and says how it shades what lies under it.
  static ScreenShade takeFrom(std::vector<UiDrawItem>& items, Vec2 screen);
};

}  // namespace rh
