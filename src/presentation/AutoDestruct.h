#pragma once
// Removes its object `aliveTime` seconds after it first becomes active:
// hides it when `OnlyDeactivate` is set (so a scene can show it again), else
// destroys it. A time of 0 removes it in the frame after it appeared.
#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"

class AutoDestruct : public rh::Component {
  RH_COMPONENT(AutoDestruct)
 public:
  bool OnlyDeactivate = false;
  float aliveTime = 1;

  void onCreate() override { startSequence(Expire()); }

 private:
  rh::Sequence Expire();
};
