#pragma once
// Scrolls the texture of its renderer's material (water, a conveyor, a
// departure board's ticker) by `uvSpeed` texture widths a second along
// `uvAnimationDirection`, after the frame's other updates.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class AnimatedUVs : public rh::Component {
  RH_COMPONENT(AnimatedUVs)
 public:
  rh::Vec2 uvAnimationDirection{1, 0};
  float uvSpeed = 0.1f;
  rh::Vec2 uvOffset{0, 0};

  void onLateUpdate() override;
};
