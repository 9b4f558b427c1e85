/*
 * Each update moves the speed towards its cruise value without overshooting, then advances local z
 * by it.
 */
#include "presentation/ShowcaseTrainMover.h"

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

void ShowcaseTrainMover::onUpdate() {
  const float dt = world().time().deltaTime;
  speed = rh::moveTowards(speed, cruiseSpeed, acceleration * dt);
  rh::Vec3 p = transform().localPosition();
  p.z += speed * dt;
  // The excess is dropped: 160.3 goes to exactly -120, with the speed kept.
  if (p.z > wrapAt) p.z = startAt;
  transform().setLocalPosition(p);
}
