#pragma once
// A half-line in world space: camera picks, physics ray casts.
#include "platform/engine/Math.h"

namespace rh {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 pointAt(float distance) const { return origin + direction * distance; }
};

}  // namespace rh
