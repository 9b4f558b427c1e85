/*
 * A sequence started on creation waits out aliveTime once, then hides or destroys the object.
 */
#include "presentation/AutoDestruct.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

rh::Sequence AutoDestruct::Expire() {
  co_await rh::waitSeconds(aliveTime);
  if (OnlyDeactivate)
    gameObject().setActive(false);
  else
    world().destroy(gameObject());
}
