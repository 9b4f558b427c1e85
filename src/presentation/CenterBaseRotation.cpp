/*
 * Adds speed times frame time to the local y angle, leaving x and z as they were read.
 */
#include "presentation/CenterBaseRotation.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

void CenterBaseRotation::onUpdate() {
  rh::Vec3 e = transform().localEulerAngles();
  e.y += world().time().deltaTime * f_RotationSpeed;
  transform().setLocalEulerAngles(e);
}
