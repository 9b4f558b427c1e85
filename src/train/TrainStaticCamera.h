#pragma once
// On a static camera volume: the fixed view the camera takes while the train
// passes, and the point it takes it from.
#include "core/Enumerations.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/World.h"

class TrainStaticCamera : public rh::Component {
  RH_COMPONENT(TrainStaticCamera)
 public:
  e_CAMERA_MODE cameraMode = e_CAMERA_MODE::OnPlaceView;
  rh::ObjectRef _currentTransform;

  void onCloned(const rh::CloneMap& map) override { _currentTransform = map.map(_currentTransform); }
};
