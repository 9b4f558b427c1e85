/*
 * Reports changes of an object's own active flag and newly attached components to its World.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace rh {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->onActiveSelfChanged(*this);
}

Component& GameObject::attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  // Owner and list entry come first, so the component can already reach its object when the world
  // receives it.
  ref.owner_ = this;
  components_.push_back(std::move(c));
  world_->attachComponent(*this, ref);
  return ref;
}

}  // namespace rh
