/*
 * Ties a collider to its world's physics: enabling registers it, disabling removes it, and changes
 * in between make the physics refit it. Registration sets system_ and removal clears it, so
 * changes made while off only update the fields, which are read at the next enable.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace rh {

void Collider::setTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  if (system_) system_->updateCollider(*this);
}

void Collider::setCentre(const Vec3& centre) {
  if (centre_ == centre) return;
  centre_ = centre;
  if (system_) system_->updateCollider(*this);
}

void Collider::shapeChanged() {
  if (system_) system_->updateCollider(*this);
}

int Collider::layer() const { return gameObject().layer(); }
const std::string& Collider::tag() const { return gameObject().tag(); }
bool Collider::compareTag(std::string_view tag) const { return gameObject().compareTag(tag); }

void Collider::onEnable() {
  PhysicsSystem* sys = PhysicsSystem::of(world());
  if (!sys) {
    // Shared by all colliders, so the warning is logged once per run, not per object.
    static bool told = false;
    if (!told) Log::warning(std::string(typeName()) + " on '" + name() + "': the world has no physics system, colliders are ignored");
    told = true;
    return;
  }
  sys->addCollider(*this);
}

void Collider::onDisable() {
  if (system_) system_->removeCollider(*this);
}

}  // namespace rh
