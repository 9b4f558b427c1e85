#pragma once
// On the volume where an endless pattern begins: the player's engine running
// into it restarts the switch count for the new pattern (and its sky and
// light are applied).
#include "platform/engine/Component.h"

class ValueHandler : public rh::Component {
  RH_COMPONENT(ValueHandler)
 public:
  void onTriggerEnter(rh::Collider& other) override;
};
