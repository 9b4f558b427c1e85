#pragma once
// Sets its camera's per-layer cull distances when the scene starts.
#include "platform/engine/Component.h"

class MenuCameraRenderer : public rh::Component {
  RH_COMPONENT(MenuCameraRenderer)
 public:
  void onStart() override;
};
