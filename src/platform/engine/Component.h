#pragma once
// The base of every behaviour attached to an object.
//
// Hooks are virtuals that do nothing by default. The engine calls them in the
// order written down in World::tick (World.h). Components are created by
// GameObject::addComponent; derive, add RH_COMPONENT(Type) to the class body
// (it supplies the type name, copying and the by-name method table), and
// optionally `static void registerMethods(rh::Methods<Type>&)`.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Handle.h"
#include "platform/engine/MethodTable.h"
#include "platform/engine/Sequence.h"

namespace rh {

class GameObject;
class Transform;
class World;
class CloneMap;
class Collider;        // physics module
struct Collision;      // physics module
struct PointerEvent;   // interface module

class Component {
 public:
  virtual ~Component() = default;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;
  ComponentId id() const { return id_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, created and not destroyed.
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroying_; }

  template <class T>
  T* getComponent() const;

  // ---- lifecycle hooks -------------------------------------------------
  virtual void onCreate() {}       // once, when first active (after the scene's fields are set)
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onStart() {}        // once, before the first frame this component runs
  virtual void onUpdate() {}       // every frame
  virtual void onLateUpdate() {}   // every frame, after all updates
  virtual void onFixedUpdate() {}  // every physics step, before the step
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionBegin(const Collision& /*collision*/) {}
  virtual void onPointerDown(const PointerEvent& /*e*/) {}
  virtual void onPointerUp(const PointerEvent& /*e*/) {}
  virtual void onPointerClick(const PointerEvent& /*e*/) {}

  // ---- type, copying, methods (supplied by RH_COMPONENT) ---------------
  // Which per-frame hooks the type overrides: only those are called, so
  // thousands of scenery components cost nothing per frame.
  enum FrameHook : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
  virtual unsigned frameHooks() const = 0;
  virtual const char* typeName() const = 0;
  virtual std::unique_ptr<Component> clone() const = 0;
  virtual const MethodTable& methods() const = 0;
  // After a copy of a template: map references into the template onto the copy.
  virtual void onCloned(const CloneMap& /*map*/) {}

  // ---- delayed named calls (scaled time; 0 = next frame) ---------------
  void invoke(std::string_view method, float delaySeconds);
  void cancelInvoke(std::string_view method);
  void cancelAllInvokes();
  bool isInvoking(std::string_view method) const;
  // Calls a method of the table at once. False (and a warning) if there is none.
  bool callMethod(std::string_view method, const MethodArg& arg = {});

  // ---- timed sequences --------------------------------------------------
  // Runs the sequence's first step at once; it ends with this component.
  void startSequence(Sequence sequence);
  void stopAllSequences();

 protected:
  Component() = default;
  // Copies the settings a template carries, never the identity.
  Component(const Component& o) : enabled_(o.enabled_) {}

 private:
  friend class World;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  ComponentId id_;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enableNotified_ = false;
  bool destroying_ = false;
};

namespace detail {
// True when T inherits the hook untouched from Component. An override T cannot
// name (private in a base) fails the check, so it counts as an override too.
using FrameHookFn = void (Component::*)();
template <class T>
constexpr bool keepsFixedUpdate = requires { requires std::is_same_v<decltype(&T::onFixedUpdate), FrameHookFn>; };
template <class T>
constexpr bool keepsUpdate = requires { requires std::is_same_v<decltype(&T::onUpdate), FrameHookFn>; };
template <class T>
constexpr bool keepsLateUpdate = requires { requires std::is_same_v<decltype(&T::onLateUpdate), FrameHookFn>; };
}  // namespace detail

}  // namespace rh

#define RH_COMPONENT(Type)                                                                      \
 public:                                                                                        \
  unsigned frameHooks() const override {                                                        \
    return (::rh::detail::keepsFixedUpdate<Type> ? 0u : kFixedUpdate) |                         \
           (::rh::detail::keepsUpdate<Type> ? 0u : kUpdate) |                                   \
           (::rh::detail::keepsLateUpdate<Type> ? 0u : kLateUpdate);                            \
  }                                                                                             \
  const char* typeName() const override { return #Type; }                                       \
  std::unique_ptr<::rh::Component> clone() const override { return std::make_unique<Type>(*this); } \
  const ::rh::MethodTable& methods() const override { return ::rh::methodTableOf<Type>(); }      \
                                                                                                \
 private:

// Component::getComponent is defined with GameObject.
#include "platform/engine/GameObject.h"
