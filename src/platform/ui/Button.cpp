/*
 * Keeps one listener list per pointer event type and picks it through list(), which both adding
 * and firing go through. Firing leaves the lists alone, while clearing and remapping touch all
 * three.
 */
#include "platform/ui/Button.h"

namespace rh {

const char* pointerEventName(PointerEventType type) {
  switch (type) {
    case PointerEventType::Down: return "down";
    case PointerEventType::Up: return "up";
    case PointerEventType::Click: return "click";
  }
  return "?";
}

// A type that is neither Down nor Up lands in the click list, so a new event type needs its own
// branch here.
const UiCallbacks<PointerEvent>& Button::list(PointerEventType type) const {
  return type == PointerEventType::Down ? down_ : type == PointerEventType::Up ? up_ : click_;
}

UiCallbacks<PointerEvent>& Button::list(PointerEventType type) {
  return type == PointerEventType::Down ? down_ : type == PointerEventType::Up ? up_ : click_;
}

void Button::listen(PointerEventType type, std::function<void(const PointerEvent&)> fn) {
  list(type).add(std::move(fn));
}

void Button::clearListeners() {
  down_.clear();
  up_.clear();
  click_.clear();
}

void Button::notify(const PointerEvent& e) const { list(e.type).fire(e, MethodArg::of(e.objectName)); }

void Button::onCloned(const CloneMap& map) {
  down_.remap(map);
  up_.remap(map);
  click_.remap(map);
}

}  // namespace rh
