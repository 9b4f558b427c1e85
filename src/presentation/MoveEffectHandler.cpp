/*
 * On each enable, cancels the object's tweens, puts it back at rest and starts a one-axis tween
 * from a displaced point, on unscaled time so that a frozen game does not hold it.
 */
#include "presentation/MoveEffectHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenSystem.h"

void MoveEffectHandler::onEnable() {
  if (_InitialPosition == rh::Vec3(0, 0, 0)) _InitialPosition = transform().localPosition();
  rh::TweenSystem& tweens = rh::TweenSystem::install(world());
  tweens.stopAll(gameObject());
  transform().setLocalPosition(_InitialPosition);

  rh::Vec3 from = transform().position();
  uint8_t axis = rh::kAxisY;
  switch (_moveMode) {
    // The mode names the side it comes from: with a rest y of 200 and 1000 units, Up starts at y
    // 1200.
    case eMOVE_MODE::Up: from.y += defaultValue; break;
    case eMOVE_MODE::Down: from.y -= defaultValue; break;
    case eMOVE_MODE::Left: from.x -= defaultValue; axis = rh::kAxisX; break;
    case eMOVE_MODE::Right: from.x += defaultValue; axis = rh::kAxisX; break;
  }
  auto r = rh::TweenRequest::moveFrom(gameObject(), from, moveTime);
  r.axes = axis;
  r.delay = moveDelay;
  r.unscaledTime = true;
  tweens.start(r);
}
