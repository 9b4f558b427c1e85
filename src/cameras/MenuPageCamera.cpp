/*
 * Flies the camera to the menu viewpoint with two tweens and afterwards pins it to whatever
 * _posTransform refers to. onStart starts the tweens and schedules OnCameraMoveAnimationFinish,
 * which sets isStartMovement and enables the mover in _scr. From then on onUpdate copies the
 * viewpoint's position and rotation each frame, so ChangeCamera only has to swap the reference.
 */
#include "cameras/MenuPageCamera.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenRequest.h"
#include "platform/tween/TweenSystem.h"

MenuPageCamera* MenuPageCamera::Instance() { return rh::InstanceOf<MenuPageCamera>::get(); }

void MenuPageCamera::registerMethods(rh::Methods<MenuPageCamera>& m) {
  m.add("OnCameraMoveAnimationFinish", &MenuPageCamera::OnCameraMoveAnimationFinish);
}

void MenuPageCamera::onCloned(const rh::CloneMap& map) {
  for (rh::ObjectRef* o : {&_SettingsTransform, &_MenuposTransform, &_posTransform}) *o = map.map(*o);
  _scr = map.map(_scr);
}

void MenuPageCamera::onStart() {
  if (auto* camera = getComponent<rh::Camera>()) {
    camera->layerCullDistances.fill(0);
    for (int layer : {8, 9, 10, 11}) camera->layerCullDistances[static_cast<size_t>(layer)] = kSmallSceneryCullDistance;
  }
  FadeFromLoading();
  _posTransform = _MenuposTransform;
  if (rh::GameObject* goal = _posTransform.get()) {
    if (rh::TweenSystem* tweens = rh::TweenSystem::of(world())) {
      auto move = rh::TweenRequest::moveTo(gameObject(), goal->transform().position(), timer);
      move.ease = _easetype;
      tweens->start(move);
      auto turn = rh::TweenRequest::rotateTo(gameObject(), goal->transform().eulerAngles(), timer);
      turn.ease = _easetype;
      tweens->start(turn);
    }
  }
  // The tweens have already been given the shorter time. With the default of 3 they end at 3 and
  // the hold begins at 3.5, so the two do not both drive the camera.
  timer += 0.5f;
  invoke("OnCameraMoveAnimationFinish", timer);
}

void MenuPageCamera::OnCameraMoveAnimationFinish() {
  isStartMovement = true;
  if (rh::Component* mover = _scr.get()) mover->setEnabled(true);
  rh::Log::info("setToMenuPage");
}

// A ChangeCamera call during the flight does not redirect the tweens; it shows once the hold
// begins.
void MenuPageCamera::onUpdate() {
  if (!isStartMovement) return;
  if (rh::GameObject* hold = _posTransform.get()) {
    transform().setPosition(hold->transform().position());
    transform().setRotation(hold->transform().rotation());
  }
}

void MenuPageCamera::ChangeCamera(int cameraID) {
  if (cameraID == 0) _posTransform = _MenuposTransform;
  else if (cameraID == 1) _posTransform = _SettingsTransform;
}
