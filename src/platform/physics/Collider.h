#pragma once
// A shape on an object for contacts, trigger volumes and ray casts.
//
// A collider moves with the nearest Rigidbody on its object or an ancestor
// (attachedRigidbody); without one it is static: it still follows its object
// when a script moves it, but only bodies touch it. Events (trigger enter and
// exit, collision begin) need a Rigidbody on at least one of the two objects;
// colliders of one body (or of one train on the rails) never touch each other.
//
// Switching a collider off, hiding its object or destroying it takes it out
// of contact, trigger and ray tests at once; a trigger it was inside of gets
// its exit with the next events (at the latest when the collider is freed at
// the end of the frame).
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace rh {

class PhysicsSystem;
class Rigidbody;
namespace detail {
struct ColliderRec;
}

// A shape in the collider's own frame, before the object's scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Boxes };
  // One box of a set, placed in the collider's frame.
  struct Part {
    Vec3 centre{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
  };
  Kind kind = Kind::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                 // sphere, capsule
  float height = 2;                    // capsule, end to end
  int axis = 1;                        // capsule: 0 = X, 1 = Y, 2 = Z
  std::vector<Part> parts;             // boxes
};

class Collider : public Component {
 public:
  // A trigger reports enter and exit and never pushes anything.
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  // Offset of the shape from the object's origin, in the object's axes.
  Vec3 centre() const { return centre_; }
  void setCentre(const Vec3& centre);

  Rigidbody* attachedRigidbody() const { return attached_; }
  int layer() const;
  const std::string& tag() const;
  bool compareTag(std::string_view tag) const;

  virtual ColliderShape shape() const = 0;
  // True while the collider takes part in contacts, triggers and ray casts.
  bool isInWorld() const { return rec_ != nullptr; }

  void onEnable() final;
  void onDisable() final;

 protected:
  Collider() = default;
  Collider(const Collider& o) : Component(o), centre_(o.centre_), trigger_(o.trigger_) {}
  // Subclasses call this when their size changes.
  void shapeChanged();

 private:
  friend class PhysicsSystem;
  Vec3 centre_{0, 0, 0};
  bool trigger_ = false;
  PhysicsSystem* system_ = nullptr;
  detail::ColliderRec* rec_ = nullptr;
  Rigidbody* attached_ = nullptr;
};

}  // namespace rh
