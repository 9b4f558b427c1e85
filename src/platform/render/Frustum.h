#pragma once
// The six planes of a camera's view volume, for culling boxes.
#include <array>

#include "platform/engine/Math.h"
#include "platform/render/Bounds.h"

namespace rh {

class Frustum {
 public:
  Frustum() = default;
  // From a projection × view matrix whose clip depth runs -w..w.
  explicit Frustum(const Mat4& viewProjection);

  // False only when the box is certainly outside.
  bool intersects(const Bounds& box) const;
  bool contains(const Vec3& point) const;
  // True only when the whole box is certainly inside.
  bool containsBox(const Bounds& box) const;

 private:
  std::array<Vec4, 6> planes_{};  // inside where dot(xyz, p) + w >= 0
};

}  // namespace rh
