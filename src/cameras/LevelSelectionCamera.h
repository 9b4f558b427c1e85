#pragma once
// The level selection camera: orthographic, over the strip of level tiles.
// One finger drags the strip sideways; it slides on after release, slowing
// by half every frame, and eases back to either end. While the page shows a
// pop-up the strip ignores the pointer.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace rh {
class Camera;
}

class LevelSelectionCamera : public rh::Component {
  RH_COMPONENT(LevelSelectionCamera)
 public:
  // How far one pixel of drag slides the strip, and how much of that the
  // anchor moves each frame.
  static constexpr float kDragFactor = 0.0053f, kSlideFactor = 9.f;

  static LevelSelectionCamera* Instance();
  static void registerMethods(rh::Methods<LevelSelectionCamera>& m);

  bool isMovementAvaliable = true;
  rh::Vec3 newpos{0, 0, 0};
  rh::Vec3 transformPos{0, 0, 0};
  float positionDamping = 2;
  float newFieldOfView = 4;
  float fieldOfViewDamping = 2;
  rh::Ref<rh::Camera> _camera;
  rh::ObjectRef dragObj;
  float RightLimit = 0, LeftLimit = 0;
  float ydiff = 0;
  float initx = 0;
  float offset = 0;
  bool onpress = false;
  bool isMoving = false;

  void onStart() override;
  void onUpdate() override;
  void onLateUpdate() override;
  void onCloned(const rh::CloneMap& map) override;

  void ChangeCameraToNormalMode();
  void ChangeCameraToSelected(float xPos, float yPos);
  void enableMovementAfterDelay();
  void FadeFromLoading() {}
};
