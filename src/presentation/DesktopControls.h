#pragma once
// Keyboard shortcuts for the level's on-screen controls, for players at a
// desktop. A key does what a finger would: buttons get a finger fed to the
// input at the centre of the element, so the press reaches the interface
// exactly as a touch does (a hidden or covered control is not reached, a held
// key is a held finger); sliders move while their key is held and report a
// release when it is let go, as after a drag.
//
// Controls are found by object name when their key acts, so the component can
// sit anywhere in the level's scene and keeps working across pop-ups.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace rh {
class GameObject;
class Input;
}  // namespace rh

class DesktopControls : public rh::Component {
  RH_COMPONENT(DesktopControls)
 public:
  enum class Action {
    Hold,         // pressed while the key is held
    Click,        // pressed and released on the key going down
    SliderUp,     // moves the slider towards its maximum while held
    SliderDown,   // ...towards its minimum
  };
  struct Binding {
    std::array<std::string_view, 4> keys;      // any of the keys (an empty name is no key)
    std::array<std::string_view, 2> elements;  // the first one shown takes the key
    Action action;
    float travelSeconds;  // sliders: time for the whole range
  };
  static constexpr size_t kBindingCount = 10;
  static const std::array<Binding, kBindingCount>& bindings();

  // Clear of the ids that devices and scripts give fingers.
  static constexpr int64_t kKeyTouchBase = 3000000;

  static DesktopControls* Instance();

  void onUpdate() override;
  void onDisable() override;

 private:
  struct State {
    bool fingerDown = false;
    rh::Vec2 at{0, 0};
    bool sliding = false;
  };
  rh::GameObject* shownElement(const Binding& b, rh::Vec2* centre) const;
  void press(size_t i, rh::Input& in);
  void lift(size_t i, rh::Input& in);
  void slide(size_t i, float dt);
  void endSlide(size_t i);

  std::array<State, kBindingCount> state_{};
};
