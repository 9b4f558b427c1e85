#pragma once
#include "platform/physics/Collider.h"

namespace rh {

class SphereCollider : public Collider {
  RH_COMPONENT(SphereCollider)
 public:
  SphereCollider() = default;
  SphereCollider(const SphereCollider&) = default;

  // Before the object's scale (the largest scale axis applies).
  float radius() const { return radius_; }
  void setRadius(float radius);
  ColliderShape shape() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace rh
