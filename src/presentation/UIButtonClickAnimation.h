#pragma once
// The press-and-release bounce of a button: it jumps 0.2 larger than its rest
// size the moment a finger lands on it and springs back when the finger lifts.
// The driving buttons ("Halt", "Reverse", "Horn") rest a little smaller than
// the others, so they read as a group apart from the menu buttons.
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class UIButtonClickAnimation : public rh::Component {
  RH_COMPONENT(UIButtonClickAnimation)
 public:
  rh::Vec3 mv_ButtonScale{0.9f, 0.9f, 0.9f};
  rh::Vec3 mv_ButtonOnClick{0.9f, 0.9f, 0.9f};
  rh::Vec3 mv_ButtonOnClickDefault{1, 1, 1};
  bool isButtonPressed = false;  // kept for scenes that set it; nothing reads it

  static constexpr float kReleaseSeconds = 0.25f;

  void onStart() override;
  void onPointerDown(const rh::PointerEvent& e) override;
  void onPointerUp(const rh::PointerEvent& e) override;

  // Picks the rest size for a button of that name.
  void RequestToOnScale(std::string_view _btnName);
};
