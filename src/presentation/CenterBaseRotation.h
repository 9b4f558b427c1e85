#pragma once
// A turntable: turns its object about its own vertical axis at
// `f_RotationSpeed` degrees a second.
#include "platform/engine/Component.h"

class CenterBaseRotation : public rh::Component {
  RH_COMPONENT(CenterBaseRotation)
 public:
  float f_RotationSpeed = 10;

  void onUpdate() override;
};
