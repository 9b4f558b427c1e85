/*
 * Eases the camera each frame towards the position of _Target while turning it to face target. The
 * two references are independent: ChangeTrainCamera sets both for a chosen train, but with an
 * empty viewpoint it changes only _Target, so the camera goes on facing the last engine.
 */
#include "cameras/TrainSelectionCamera.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

void TrainSelectionCamera::onStart() {
  if (rh::GameObject* ui = trainSelectionUI.get()) ui->setActive(true);
}

void TrainSelectionCamera::onCloned(const rh::CloneMap& map) {
  for (rh::ObjectRef* o : {&trainSelectionUI, &_StaticPos, &target, &_Target}) *o = map.map(*o);
}

void TrainSelectionCamera::ChangeTrainCamera(const rh::ObjectRef& _target, const rh::ObjectRef& _trainEngineTarget) {
  if (!_target.get()) {
    _Target = _StaticPos;
    fHeightDamping = 2;
    return;
  }
  _Target = _target;
  target = _trainEngineTarget;
}

void TrainSelectionCamera::onUpdate() {
  if (!_Target.get()) _Target = _StaticPos;
  const float dt = world().time().deltaTime;
  rh::Transform& self = transform();
  if (rh::GameObject* look = target.get()) {
    const rh::Vec3 to = look->transform().position() - self.position();
    // Too short a vector gives no usable direction, so the rotation stays as it is.
    if (glm::length(to) > 1e-4f) {
      const rh::Quat want = rh::lookRotation(to);
      self.setRotation(glm::slerp(self.rotation(), want, rh::clamp01(dt * rotationDamping)));
    }
  }
  // At the default rate of 3 and dt 0.02 this covers 6% of the remaining way; the clamp stops a
  // long frame from overshooting.
  if (rh::GameObject* goal = _Target.get())
    self.setPosition(glm::mix(self.position(), goal->transform().position(), rh::clamp01(dt * fHeightDamping)));
}
