#pragma once
// On the direction slider: let go, it springs back to the middle, so each
// push towards a side is one request.
#include "platform/engine/Component.h"

class TrainDirectionChangeController : public rh::Component {
  RH_COMPONENT(TrainDirectionChangeController)
 public:
  void onStart() override;
  void OnRelease();
};
