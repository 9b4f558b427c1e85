#pragma once
// The level camera brought into the front end: it opens straight in the
// driver view on the anchor the scene gives it (no fly-through, no lookup by
// name), leaves the game state alone and follows the anchor in every state.
// A finger dragged inside the touch rectangle turns the view up to 20 degrees
// either way; it springs back to straight ahead when the finger lifts.
#include "cameras/CameraSmoothFollowWithRotation.h"

class MenuCameraSmoothFollow : public CameraSmoothFollowWithRotation {
  RH_COMPONENT(MenuCameraSmoothFollow)
 public:
  MenuCameraSmoothFollow() { hidesCabOnPlace_ = false; }

  static MenuCameraSmoothFollow* Instance();
  static void registerMethods(rh::Methods<MenuCameraSmoothFollow>& m);

  void onStart() override;
  void onLateUpdate() override;

  // Looks nothing up: the driver-view anchor is whatever the camera follows.
  void FindObjectsAtStartForPsotions();
  void OnStartResetCameraValues();
  void SetLayerClippingDistanceOnStart();
};
