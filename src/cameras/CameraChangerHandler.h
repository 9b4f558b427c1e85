#pragma once
// A volume of the menu's showcase track that asks for another camera. It
// only says so in the log: the showcase cycles its cameras by itself.
#include "platform/engine/Component.h"

class CameraChangerHandler : public rh::Component {
  RH_COMPONENT(CameraChangerHandler)
 public:
  int _cameraIndex = 0;

  void RequestToSwitchCamera(int cIndex);
};
