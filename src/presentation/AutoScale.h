#pragma once
// Puts the screen's aspect ratio (width / height) on one axis of its object's
// scale when the scene starts.
#include "core/Enumerations.h"
#include "platform/engine/Component.h"

class AutoScale : public rh::Component {
  RH_COMPONENT(AutoScale)
 public:
  CURRENT_AXIS _axis = CURRENT_AXIS::X_AXIS;
  void onStart() override;
};
