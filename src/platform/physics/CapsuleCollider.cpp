/*
 * Stores a capsule's radius, height and axis, and passes on only real changes.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace rh {

void CapsuleCollider::setRadius(float radius) {
  radius = std::fabs(radius);
  if (radius == radius_) return;
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  height = std::fabs(height);
  if (height == height_) return;
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(Axis axis) {
  if (axis == axis_) return;
  axis_ = axis;
  shapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = radius_;
  // Clamped here rather than in the setters, so radius and height can be set in either order:
  // radius 1.5 with height 2 gives 3, a plain sphere.
  s.height = std::max(height_, 2 * radius_);
  s.axis = static_cast<int>(axis_);
  return s;
}

}  // namespace rh
