#pragma once
#include "platform/physics/Collider.h"

namespace rh {

// A cylinder with half-sphere ends along one of the object's axes.
class CapsuleCollider : public Collider {
  RH_COMPONENT(CapsuleCollider)
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };

  CapsuleCollider() = default;
  CapsuleCollider(const CapsuleCollider&) = default;

  float radius() const { return radius_; }
  void setRadius(float radius);
  // End to end, the two caps included; never less than twice the radius.
  float height() const { return height_; }
  void setHeight(float height);
  Axis direction() const { return axis_; }
  void setDirection(Axis axis);
  ColliderShape shape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  Axis axis_ = Axis::Y;
};

}  // namespace rh
