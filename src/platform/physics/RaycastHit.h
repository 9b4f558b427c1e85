#pragma once
// What a ray cast hit (the ray itself is the engine's).
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/engine/Ray.h"

namespace rh {

class Collider;
class GameObject;
class Rigidbody;

// Valid until colliders change; keep an ObjectRef to hold on to the object.
struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider moves with, or null
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};
  float distance = 0;
};

constexpr uint32_t kAllLayers = 0xffffffffu;

}  // namespace rh
