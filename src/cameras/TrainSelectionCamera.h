#pragma once
// The train selection camera: glides to the viewpoint near the chosen train
// and keeps turning towards the train's engine. With no viewpoint given it
// glides to a fixed one.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class TrainSelectionCamera : public rh::Component {
  RH_COMPONENT(TrainSelectionCamera)
 public:
  rh::ObjectRef trainSelectionUI;
  rh::ObjectRef _StaticPos;
  rh::ObjectRef target;  // what the camera turns towards
  float fHeightDamping = 3;   // position, per second
  float rotationDamping = 3;  // rotation, per second
  rh::ObjectRef _Target;      // where the camera glides to

  void onStart() override;
  void onUpdate() override;
  void onCloned(const rh::CloneMap& map) override;
  void ChangeTrainCamera(const rh::ObjectRef& _target, const rh::ObjectRef& _trainEngineTarget);
};
