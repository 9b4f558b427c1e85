#pragma once
// An axis-aligned box in world or mesh space.
#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"

namespace rh {

struct Bounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  bool empty = true;

  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  void encapsulate(const Vec3& p) {
    if (empty) {
      min = max = p;
      empty = false;
    } else {
      min = glm::min(min, p);
      max = glm::max(max, p);
    }
  }
  void encapsulate(const Bounds& b) {
    if (b.empty) return;
    encapsulate(b.min);
    encapsulate(b.max);
  }
  // Distance from p to the nearest point of the box (0 inside).
  float distanceTo(const Vec3& p) const {
    const Vec3 q = glm::clamp(p, min, max);
    return glm::length(p - q);
  }
  // The box around this box after an affine transform.
  Bounds transformed(const Mat4& m) const {
    if (empty) return *this;
    const Vec3 c = Vec3(m * Vec4(center(), 1.f));
    const Vec3 e = extents();
    const Vec3 r{std::abs(m[0][0]) * e.x + std::abs(m[1][0]) * e.y + std::abs(m[2][0]) * e.z,
                 std::abs(m[0][1]) * e.x + std::abs(m[1][1]) * e.y + std::abs(m[2][1]) * e.z,
                 std::abs(m[0][2]) * e.x + std::abs(m[1][2]) * e.y + std::abs(m[2][2]) * e.z};
    return {c - r, c + r, false};
  }
};

}  // namespace rh
