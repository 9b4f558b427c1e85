/*
 * Stores a set of boxes and hands out a copy as one shape.
 */
#include "platform/physics/BoxSetCollider.h"

#include <glm/common.hpp>
#include <utility>

namespace rh {

void BoxSetCollider::setBoxes(std::vector<Box> boxes) {
  for (Box& b : boxes) b.halfExtents = glm::abs(b.halfExtents);
  boxes_ = std::move(boxes);
  // Runs even for an equal set, and after the move, because the update reads shape() again.
  shapeChanged();
}

ColliderShape BoxSetCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Boxes;
  s.parts = boxes_;
  return s;
}

}  // namespace rh
