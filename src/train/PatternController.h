#pragma once
// On a pattern's generate volume: the player's engine running into it asks
// for the next pattern ahead, and the volume stands down until its pattern
// is placed again. Its box stays in the physics all along: a collider taken
// out and put back costs a few microseconds each way, in the frame of a
// hand-over.
#include "platform/engine/Component.h"

class PatternController : public rh::Component {
  RH_COMPONENT(PatternController)
 public:
  // Written by the PatternManager (armed where the pattern is placed) and by
  // the volume itself (stood down once run into).
  bool armed = false;

  void onTriggerEnter(rh::Collider& other) override;
};
