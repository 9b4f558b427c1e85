#pragma once
// Many boxes that move together as one still collider: ground laid in slabs
// along a line, say. The physics keeps them as one object, so moving their
// object is one move however many boxes there are, and a body or a ray that
// meets any of them meets this collider. Solid or trigger, like the others.
#include <vector>

#include "platform/physics/Collider.h"

namespace rh {

class BoxSetCollider : public Collider {
  RH_COMPONENT(BoxSetCollider)
 public:
  using Box = ColliderShape::Part;

  BoxSetCollider() = default;
  BoxSetCollider(const BoxSetCollider&) = default;

  // All the boxes at once: each one is rebuilt into the physics whenever the
  // set changes.
  void setBoxes(std::vector<Box> boxes);
  const std::vector<Box>& boxes() const { return boxes_; }
  ColliderShape shape() const override;

 private:
  std::vector<Box> boxes_;
};

}  // namespace rh
