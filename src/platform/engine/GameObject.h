/*
 * Owns an object's components and answers typed lookups over them, on the object itself, down its
 * subtree or up its parents. addComponent builds a component and hands it to attach, which stores
 * it and tells the World; lookups then test the stored components with dynamic_cast, so T may also
 * be a base class. Destroyed components are passed over while they remain in the list. Pointers
 * returned by lookups own nothing.
 */
#pragma once
// A named, tagged object on a layer (0-31) with a transform and components.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"

namespace rh {

class Component;
class World;

class GameObject {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return *world_; }
  ObjectId id() const { return id_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);  // clamped to 0..31

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  // True from the moment it is destroyed: handles to it already read as null.
  bool isDestroyed() const { return destroying_; }
  // Built by an asynchronous scene load that has not finished: not found by
  // name or type until the scene is activated.
  bool isSuspended() const { return suspended_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  template <class T, class... Args>
  T& addComponent(Args&&... args);
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  // Depth first, this object included. Inactive objects are skipped unless asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  Component& attach(std::unique_ptr<Component> c);
  template <class T, class Fn>
  void visit(bool includeInactive, Fn&& fn) const;

  World* world_;
  ObjectId id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool keepAlive_ = false;
  bool suspended_ = false;  // built by an asynchronous load that is not done yet
  uint32_t scene_ = 0;
  Transform transform_;
  // Each component sits behind its own pointer, so references from addComponent survive growth of
  // the list. Declared after transform_, the list is destroyed before it.
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  attach(std::move(c));
  return ref;
}

// The first match in order of attachment wins; enabled and active state play no part.
template <class T>
T* GameObject::getComponent() const {
  for (const auto& c : components_)
    if (!c->isDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->isDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

// Calls fn for each match until fn returns false, which skips the rest of this object and its
// children but not its siblings. A destroyed object hides its whole subtree, as does an inactive
// one unless includeInactive is set. fn must not add components, since the loop walks components_
// directly.
template <class T, class Fn>
void GameObject::visit(bool includeInactive, Fn&& fn) const {
  if (destroying_ || (!includeInactive && !activeInHierarchy_)) return;
  for (const auto& c : components_)
    if (!c->isDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get()))
        if (!fn(t)) return;
  for (Transform* child : transform_.children()) child->gameObject().visit<T>(includeInactive, fn);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  // Returning false stops only the object that matched; a parent's loop still goes on to its next
  // child, so the check on found keeps the first match from being replaced.
  visit<T>(includeInactive, [&](T* t) {
    if (!found) found = t;
    return false;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  visit<T>(includeInactive, [&](T* t) {
    out.push_back(t);
    return true;
  });
  return out;
}

// The search starts at this object itself, so its own component wins over a parent's.
template <class T>
T* GameObject::getComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject().getComponent<T>()) return c;
  return nullptr;
}

// Needs the complete GameObject, so it is defined here; Component.h includes this header at its
// end.
template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

}  // namespace rh
