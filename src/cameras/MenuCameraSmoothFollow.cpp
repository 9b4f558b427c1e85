/*
 * Sets up the inherited follow camera for the menu and then runs its followStep in each late
 * update. onStart resets the fly-through state and the cull distances before it chooses the driver
 * view and the target. The driver-view anchor is filled in a little later, by a delayed call that
 * finds its method under the name added in registerMethods.
 */
#include "cameras/MenuCameraSmoothFollow.h"

#include "core/GlobalVariables.h"
#include "platform/engine/Singleton.h"

MenuCameraSmoothFollow* MenuCameraSmoothFollow::Instance() { return rh::InstanceOf<MenuCameraSmoothFollow>::get(); }

void MenuCameraSmoothFollow::registerMethods(rh::Methods<MenuCameraSmoothFollow>& m) {
  m.add("FindObjectsAtStartForPsotions", &MenuCameraSmoothFollow::FindObjectsAtStartForPsotions)
      .add("SetTargetForCameraToFollow", &MenuCameraSmoothFollow::SetTargetForCameraToFollow)
      .add("OnStartResetCameraValues", &MenuCameraSmoothFollow::OnStartResetCameraValues)
      .add("SetLayerClippingDistanceOnStart", &MenuCameraSmoothFollow::SetLayerClippingDistanceOnStart);
}

void MenuCameraSmoothFollow::onStart() {
  OnStartResetCameraValues();
  SetLayerClippingDistanceOnStart();
  computeTouchRect();
  GlobalVariables::mCameraMode = e_CAMERA_MODE::DriverView;
  invoke("FindObjectsAtStartForPsotions", 0.1f);
  SetTargetForCameraToFollow();
}

// The game state belongs to the level; the front end has no fly-through.
void MenuCameraSmoothFollow::OnStartResetCameraValues() {
  mf_TimerForCameraChange = 0;
  _icurrentInitialCamera = 0;
  _arrInitialViewList.clear();
}

void MenuCameraSmoothFollow::SetLayerClippingDistanceOnStart() {
  _arrInitialViewList.clear();
  applyLayerCullDistances();
}

// Copies target as it is at the time of the call, so a later change of target does not reach
// _tDriverView by itself.
void MenuCameraSmoothFollow::FindObjectsAtStartForPsotions() { _tDriverView = target; }

void MenuCameraSmoothFollow::onLateUpdate() { followStep(); }
