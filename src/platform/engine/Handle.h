#pragma once
// Handles: an index and a generation. A handle to something destroyed resolves
// to null, everywhere, from the moment it is destroyed. Generations come from
// one counter for the whole process, so a handle never aliases an object of
// another world either.
#include <cstdint>
#include <functional>

namespace rh {

class Component;
class GameObject;

struct ObjectId {
  static constexpr uint32_t kNone = 0xffffffffu;
  uint32_t index = kNone;
  uint32_t generation = 0;
  explicit operator bool() const { return index != kNone; }
  bool operator==(const ObjectId&) const = default;
};

struct ComponentId {
  static constexpr uint32_t kNone = 0xffffffffu;
  uint32_t index = kNone;
  uint32_t generation = 0;
  explicit operator bool() const { return index != kNone; }
  bool operator==(const ComponentId&) const = default;
};

namespace detail {
// Resolve through the current world; null when gone or being destroyed.
GameObject* resolveObject(ObjectId id);
Component* resolveComponent(ComponentId id);
ObjectId idOf(const GameObject* o);
ComponentId idOf(const Component* c);
}  // namespace detail

// A checked reference to an object.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(const GameObject* o) : id_(detail::idOf(o)) {}  // NOLINT: implicit by design
  GameObject* get() const { return id_ ? detail::resolveObject(id_) : nullptr; }
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  bool operator==(const ObjectRef& o) const { return id_ == o.id_; }

 private:
  ObjectId id_;
};

// A checked reference to a component of type T.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(const T* c) : id_(detail::idOf(c)) {}  // NOLINT: implicit by design
  T* get() const { return id_ ? static_cast<T*>(detail::resolveComponent(id_)) : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  ComponentId id() const { return id_; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }

 private:
  ComponentId id_;
};

}  // namespace rh

template <>
struct std::hash<rh::ObjectId> {
  size_t operator()(const rh::ObjectId& id) const noexcept {
    return (static_cast<size_t>(id.generation) << 32) ^ id.index;
  }
};
template <>
struct std::hash<rh::ComponentId> {
  size_t operator()(const rh::ComponentId& id) const noexcept {
    return (static_cast<size_t>(id.generation) << 32) ^ id.index;
  }
};
