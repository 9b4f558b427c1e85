/*
 * Restarts a growth tween on every enable and brackets it with the animator, which is disabled
 * before the start and enabled in TweenComplete, reached through its registered name.
 */
#include "presentation/ScaleEffectHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenSystem.h"

void ScaleEffectHandler::registerMethods(rh::Methods<ScaleEffectHandler>& m) {
  m.add("TweenComplete", &ScaleEffectHandler::TweenComplete);
}

void ScaleEffectHandler::onEnable() {
  if (rh::Component* a = myAnimator.get()) a->setEnabled(false);
  rh::TweenSystem& tweens = rh::TweenSystem::install(world());
  tweens.stopAll(gameObject());
  // The tween is given only its starting scale, so the full size has to be in place before it is
  // made.
  transform().setLocalScale({1, 1, 1});
  auto r = rh::TweenRequest::scaleFrom(gameObject(), {0, 0, 0}, scaleTime);
  r.delay = scaleDelay;
  r.onComplete = "TweenComplete";
  // Pop-ups come up over a frozen game too.
  r.unscaledTime = true;
  tweens.start(r);
}

void ScaleEffectHandler::TweenComplete() {
  if (rh::Component* a = myAnimator.get()) a->setEnabled(true);
}
