#pragma once
// On each physics wheel: caps its spin when the scene starts, and every frame
// sets its drag from the level's state and the brake. The wheels hold the
// train (drag 50) while the level is not being driven, ease it to a stop
// while the brake is on (toward drag 3), and let it roll (drag 0) otherwise.
// On the rails the train's drag is the mass-weighted mean of its bodies', so
// the wheels' share of the mass decides how hard they brake.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

class TrainWheelsScript : public rh::Component {
  RH_COMPONENT(TrainWheelsScript)
 public:
  static constexpr float kHoldDrag = 50.f;
  static constexpr float kBrakeDrag = 3.f;
  static constexpr float kNoLevelDrag = 0.1f;
  static constexpr float kDefaultMaxAngularVelocity = 50.f;

  bool IsLeftWheel = false;
  // Per second: how fast the brake drag closes in on its target.
  float f_DragSpeed = 0.5f;
  rh::Vec3 transformPos{0, 0, 0};
  rh::ObjectRef _transform;

  void onStart() override;
  void onUpdate() override;
};
