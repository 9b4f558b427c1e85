#pragma once
// On each train of the selection page: where the camera stands to look at it
// and what it looks at, and the camera anchor's place as the scene set it.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace rh {
class Transform;
}

class SelectionTrainScript : public rh::Component {
  RH_COMPONENT(SelectionTrainScript)
 public:
  rh::Quat _startRotation{1, 0, 0, 0};
  rh::Vec3 _startPos{0, 0, 0};
  rh::ObjectRef TrainFrontViewCameraPos;
  rh::ObjectRef TrainEngineTarget;

  void onCreate() override;
  void onCloned(const rh::CloneMap& map) override;
  void ResetToOriginalPos();
  void setParent(rh::Transform* parent);
};
