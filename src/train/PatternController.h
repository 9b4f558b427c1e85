#pragma once
// On a pattern's generate volume: the player's engine running into it asks
// for the next pattern ahead, and the volume switches itself off until its
// pattern is placed again.
#include "platform/engine/Component.h"

class PatternController : public rh::Component {
  RH_COMPONENT(PatternController)
 public:
  void onTriggerEnter(rh::Collider& other) override;
};
