#pragma once
#include "platform/physics/Collider.h"

namespace rh {

class BoxCollider : public Collider {
  RH_COMPONENT(BoxCollider)
 public:
  BoxCollider() = default;
  BoxCollider(const BoxCollider&) = default;

  // Full edge lengths in the object's axes (before its scale).
  Vec3 size() const { return size_; }
  void setSize(const Vec3& size);
  ColliderShape shape() const override;

 private:
  Vec3 size_{1, 1, 1};
};

}  // namespace rh
