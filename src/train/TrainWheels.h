#pragma once
// Turns the visible wheel models with the physics wheels: every physics step
// each model takes the local rotation of its physics wheel.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class TrainWheels : public rh::Component {
  RH_COMPONENT(TrainWheels)
 public:
  // The physics wheels and the visible models, in the same order.
  std::vector<rh::ObjectRef> _WheelColliders;
  std::vector<rh::ObjectRef> _Wheels;

  void onFixedUpdate() override;
  void onCloned(const rh::CloneMap& map) override;
};
