#pragma once
// A pressable element. When a finger presses it, lets it go, or taps it (down
// and up on it), the components of its object get onPointerDown, onPointerUp
// and onPointerClick, and then its listeners are called: methods get the
// pressed object's name, functions the whole event. How fingers turn into
// these events is written down in UiSystem.cpp.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiCallbacks.h"

namespace rh {

class Button final : public Component {
  RH_COMPONENT(Button)
 public:
  bool interactable = true;

  // A method of a component, which gets the pressed object's name:
  //   button.listen(PointerEventType::Click, page, RH_METHOD(MenuPage, OnButtonClick));
  template <class T>
  void listen(PointerEventType type, const T& target, BoundMethod<T> method) {
    list(type).add(target, std::move(method));
  }
  void listen(PointerEventType type, std::function<void(const PointerEvent&)> fn);
  void clearListeners();
  size_t listenerCount(PointerEventType type) const { return list(type).size(); }
  // "Type.method" or "function" for each listener, for the log and the trace.
  std::vector<std::string> listenerNames(PointerEventType type) const { return list(type).names(); }

  // Takes part in presses now: interactable, enabled, on an active object.
  bool pressable() const { return interactable && isActiveAndEnabled(); }

  // Called by the interface system after the object's own hooks.
  void notify(const PointerEvent& e) const;

  void onCloned(const CloneMap& map) override;

 private:
  const UiCallbacks<PointerEvent>& list(PointerEventType type) const;
  UiCallbacks<PointerEvent>& list(PointerEventType type);

  UiCallbacks<PointerEvent> down_, up_, click_;
};

}  // namespace rh
