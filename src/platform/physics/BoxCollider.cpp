/*
 * Stores a box's full edge lengths and hands the physics half of each.
 */
#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace rh {

void BoxCollider::setSize(const Vec3& size) {
  // Signs are dropped before comparing, so (-2, 1, 1) after (2, 1, 1) changes nothing.
  const Vec3 s = glm::abs(size);
  if (s == size_) return;
  size_ = s;
  shapeChanged();
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.halfExtents = size_ * 0.5f;
  return s;
}

}  // namespace rh
