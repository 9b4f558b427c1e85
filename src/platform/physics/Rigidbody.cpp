/*
 * Holds a body's settings, velocities and accumulated forces, and passes changes on to the physics
 * system while the body has one. Mass, kinematic, gravity and constraint setters go through one
 * update call, and skip it when the value stays the same. While a rail guide holds the body,
 * velocity changes go to the guide instead of the system.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RailGuide.h"

namespace rh {

// Only settings are copied. Velocities, pending forces and the links to system and guide are left
// out, so a copy of a moving or railed body starts free of both.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      maxAngularVelocity_(o.maxAngularVelocity_),
      kinematic_(o.kinematic_),
      useGravity_(o.useGravity_),
      constraints_(o.constraints_) {}

void Rigidbody::changed() {
  if (system_) system_->updateBody(*this);
}

void Rigidbody::setMass(float mass) {
  // Clamped before the comparison, so setting 0 twice updates the system once, and the mass stays
  // positive.
  mass = std::max(mass, 0.001f);
  if (mass == mass_) return;
  mass_ = mass;
  changed();
}

// The drags and the spin limit are only stored here; unlike the mass, they trigger no update of
// the system.
void Rigidbody::setDrag(float drag) { drag_ = std::max(drag, 0.f); }
void Rigidbody::setAngularDrag(float drag) { angularDrag_ = std::max(drag, 0.f); }
void Rigidbody::setMaxAngularVelocity(float radiansPerSecond) {
  maxAngularVelocity_ = std::max(radiansPerSecond, 0.f);
}

void Rigidbody::setKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  changed();
}

void Rigidbody::setUseGravity(bool use) {
  if (use == useGravity_) return;
  useGravity_ = use;
  changed();
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
  if (constraints == constraints_) return;
  constraints_ = constraints;
  changed();
}

void Rigidbody::setVelocity(const Vec3& velocity) {
  velocity_ = velocity;
  // Bodies on a guide share one speed, so the guide must hear of the change rather than the
  // system.
  if (guide_) guide_->bodyVelocitySet(*this);
  else if (system_) system_->updateBodyVelocity(*this);
}

void Rigidbody::setAngularVelocity(const Vec3& angularVelocity) {
  angularVelocity_ = angularVelocity;
  // On a guide the value is only stored, as the rotation there follows from the train's motion.
  if (!guide_ && system_) system_->updateBodyVelocity(*this);
}

void Rigidbody::addForce(const Vec3& force) { force_ += force; }
// Rotated into world space at the time of the call; if the body turns afterwards, the force
// already added does not turn with it.
void Rigidbody::addRelativeForce(const Vec3& force) { force_ += transform().rotation() * force; }
void Rigidbody::addTorque(const Vec3& torque) { torque_ += torque; }
void Rigidbody::addRelativeTorque(const Vec3& torque) { torque_ += transform().rotation() * torque; }

void Rigidbody::releaseFromRails() {
  if (guide_) guide_->release(*this);
}

void Rigidbody::onEnable() {
  PhysicsSystem* sys = PhysicsSystem::of(world());
  if (!sys) {
    // The flag is static, so the warning appears once per run, not once per body.
    static bool told = false;
    if (!told) Log::warning("Rigidbody on '" + name() + "': the world has no physics system, bodies do not move");
    told = true;
    return;
  }
  sys->addBody(*this);
}

void Rigidbody::onDisable() {
  // The guide is told first, while the body is still registered with the system.
  if (guide_) guide_->bodyLeft(*this);
  if (system_) system_->removeBody(*this);
}

}  // namespace rh
