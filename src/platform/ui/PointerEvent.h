#pragma once
// What an interface element tells its handlers when a finger presses it,
// lets it go, or taps it.
#include <cstdint>
#include <string>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace rh {

enum class PointerEventType { Down, Up, Click };

const char* pointerEventName(PointerEventType type);

struct PointerEvent {
  PointerEventType type = PointerEventType::Down;
  std::string objectName;  // the pressed element's object name, for routing by name
  ObjectRef object;        // the pressed element
  int64_t pointerId = 0;   // the touch id (Input::kMouseTouchId for the mouse)
  Vec2 position{0, 0};     // screen pixels, origin top-left, +y down
  Vec2 pressPosition{0, 0};
};

}  // namespace rh
