#pragma once
// A body moved by the physics: mass, drag, velocities, forces.
//
// Drag, one formula for every body: after a step's forces (and contacts) have
// changed the velocity, it is divided by (1 + drag·dt), dt = 0.02 s:
//   v ← (v + dt·F/m) / (1 + drag·dt)
// so a body pushed by a constant force F accelerates at F/m from rest and tends
// to the terminal speed F / (m·drag). Drag 0 lets a body roll for ever, drag
// 50 and 100 stop it within a step or two (a third and a half of the speed is
// left after one step) and hold it. Angular drag works the same way on the
// angular velocity, which is then capped at maxAngularVelocity. On the rails
// a train's bodies move together and the drag is their mass-weighted mean
// (see RailGuide).
//
// Forces and torques are continuous: what is added between two physics steps
// (from any number of frames) acts over the next step and is then cleared.
// A force meant to last should be added in onFixedUpdate, or weighed by the
// frame's share of a step (deltaTime / 0.02 s) when added every frame.
//
// Kinematic bodies are moved only by their transform (scripts), dynamic ones
// by the physics, which writes their transform after every step; setting the
// transform of a dynamic body moves it there. A body held by a RailGuide is
// moved by the guide alone: its kinematic flag and constraints wait until it
// is released.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace rh {

class PhysicsSystem;
class RailGuide;
namespace detail {
struct BodyRec;
}

enum class RigidbodyConstraints {
  None,
  FreezePositionY,  // the vertical position does not change (gravity included)
};

class Rigidbody : public Component {
  RH_COMPONENT(Rigidbody)
 public:
  Rigidbody() = default;
  // Copies the settings, not the motion.
  Rigidbody(const Rigidbody& o);

  float mass() const { return mass_; }
  void setMass(float mass);  // at least 0.001
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  // Radians per second.
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void setMaxAngularVelocity(float radiansPerSecond);
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  RigidbodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints constraints);

  // World axes, units per second; the angular velocity in radians per second
  // about its axis.
  Vec3 velocity() const { return velocity_; }
  void setVelocity(const Vec3& velocity);
  Vec3 angularVelocity() const { return angularVelocity_; }
  void setAngularVelocity(const Vec3& angularVelocity);

  void addForce(const Vec3& force);          // world axes
  void addRelativeForce(const Vec3& force);  // the body's own axes
  void addTorque(const Vec3& torque);        // world axes
  void addRelativeTorque(const Vec3& torque);
  // What acts over the next step, in world axes.
  Vec3 accumulatedForce() const { return force_; }
  Vec3 accumulatedTorque() const { return torque_; }

  // The guide keeping this body on the rails, or null.
  RailGuide* railGuide() const { return guide_; }
  // Leaves the rails for good: the body goes on with its velocity as a free
  // dynamic body (after a crash).
  void releaseFromRails();

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsSystem;
  friend class RailGuide;
  void changed();

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7;
  bool kinematic_ = false;
  bool useGravity_ = true;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vec3 velocity_{0, 0, 0};
  Vec3 angularVelocity_{0, 0, 0};
  Vec3 force_{0, 0, 0};
  Vec3 torque_{0, 0, 0};
  PhysicsSystem* system_ = nullptr;
  detail::BodyRec* rec_ = nullptr;
  RailGuide* guide_ = nullptr;
  uint32_t trainKey_ = 0;  // the train it belongs (or belonged) to: its bodies never touch
};

}  // namespace rh
