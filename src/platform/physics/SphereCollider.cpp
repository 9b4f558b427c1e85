/*
 * Keeps a sphere's radius and hands it out as a ColliderShape.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace rh {

void SphereCollider::setRadius(float radius) {
  radius = std::fabs(radius);
  // Setting -0.5 over 0.5 changes nothing, so shapeChanged is not called.
  if (radius == radius_) return;
  radius_ = radius;
  shapeChanged();
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.radius = radius_;
  return s;
}

}  // namespace rh
