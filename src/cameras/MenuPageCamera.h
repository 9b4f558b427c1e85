#pragma once
// The menu camera: flies from where the scene put it to the main menu's
// viewpoint as the scene opens, then starts the showcase train and holds the
// viewpoint of the page shown (ChangeCamera cuts between them).
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/tween/Ease.h"

class MenuPageCamera : public rh::Component {
  RH_COMPONENT(MenuPageCamera)
 public:
  static constexpr float kSmallSceneryCullDistance = 200.f;

  static MenuPageCamera* Instance();
  static void registerMethods(rh::Methods<MenuPageCamera>& m);

  float rotationDamping = 1;
  float DistanceDamping = 4;
  rh::ObjectRef _SettingsTransform;
  rh::ObjectRef _MenuposTransform;
  rh::ObjectRef _posTransform;
  bool isStartMovement = false;
  float timer = 3;
  rh::Ease _easetype = rh::Ease::Linear;
  // The showcase train's mover, off until the flight ends.
  rh::Ref<rh::Component> _scr;

  void onStart() override;
  void onUpdate() override;
  void onCloned(const rh::CloneMap& map) override;

  void OnCameraMoveAnimationFinish();
  // 0: the main menu's viewpoint, 1: the settings'; any other id changes nothing.
  void ChangeCamera(int cameraID);
  void FadeFromLoading() {}
  void FadeToLoading() {}
};
