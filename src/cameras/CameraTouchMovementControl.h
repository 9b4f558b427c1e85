#pragma once
// A camera for looking at the train up close: one finger drags it round its
// target (it keeps turning for a moment after the finger lifts), two fingers
// pinch to zoom, and two fixed views (the cab and the platform) can be taken
// instead. Touches in the outer quarter of the screen on either side are left
// to the buttons there. Turning and zooming are steps per frame, so the
// camera works while the game is frozen.
#include "core/Enumerations.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace rh {
class Camera;
}

class CameraTouchMovementControl : public rh::Component {
  RH_COMPONENT(CameraTouchMovementControl)
 public:
  static CameraTouchMovementControl* Instance;

  bool isSingleTouchEnabled = false;
  bool isMultiTouchEnabled = false;
  rh::Vec3 initialPos{0, 0, 0};
  float xDiff = 0, yDiff = 0;
  float xOffset = 0, yOffset = 0;
  rh::Vec3 eulerAngle{0, 0, 0};
  rh::Vec3 CameraStartPos{0, 0, 0};
  rh::Quat CameraStartAngle{1, 0, 0, 0};
  rh::ObjectRef parent;
  float response = 0.1f;
  float yMinLimit = 10, yMaxLimit = 80;
  float fieldOfView = 60;
  float zoomMinimum = 25, zoomMaximum = 75;
  float zoomResponse = 0.1f;
  float zoomOffset = 0;  // kept for scenes that set it; nothing reads it
  float diffInMag = 0;
  float distance = 10;
  rh::ObjectRef _tFreeHandPos, _tDriverView, _tStationView;
  rh::ObjectRef target;
  float touchLeftLimit = 0, touchRightLimit = 0;
  CAMERA_MODE eCAMERAMODE = CAMERA_MODE::FreeHand;

  static constexpr float kFixedViewFieldOfView = 60;
  static constexpr float kKeyStep = 0.1f;

  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

  void OnChangeCameraButtonClick();
  void CheckForLerpingPosition();
  static float ClampAngle(float angle, float min, float max);

 private:
  rh::Camera* camera() const;
  void touches();
  void orbit();
  void zoom();
};
