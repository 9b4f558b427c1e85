#pragma once
// The horn button: the horn sounds while the button is held, and every frame
// it is held the director is told, so holding the horn through a horn zone
// earns the zone's bonus (once: the zone disarms itself).
#include "platform/engine/Component.h"

class HornCheckScript : public rh::Component {
  RH_COMPONENT(HornCheckScript)
 public:
  bool isHornClick = false;

  void onPointerDown(const rh::PointerEvent& e) override;
  void onPointerUp(const rh::PointerEvent& e) override;
  void onUpdate() override;
};
