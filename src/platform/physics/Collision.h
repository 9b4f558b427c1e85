#pragma once
// What a component is told when one of its colliders starts touching another.
// Valid only during the onCollisionBegin call that receives it.
#include <vector>

#include "platform/engine/Math.h"

namespace rh {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  Vec3 point{0, 0, 0};   // world space, midway between the two surfaces
  Vec3 normal{0, 1, 0};  // unit, pointing from the other collider towards this one
  float separation = 0;  // negative while the shapes overlap
};

struct Collision {
  Collider* thisCollider = nullptr;  // the receiver's collider
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Rigidbody* rigidbody = nullptr;    // the body the other collider moves with, or null
  Vec3 relativeVelocity{0, 0, 0};    // the other's velocity minus this one's
  std::vector<ContactPoint> contacts;  // at least one
};

}  // namespace rh
