#include "train/TrainCollisionHandler.h"

#include "platform/engine/World.h"

void TrainCollisionHandler::DisableCollider() {
  if (rh::Collider* c = _cCollider.get()) c->setEnabled(false);
}

void TrainCollisionHandler::onCloned(const rh::CloneMap& map) { _cCollider = map.map(_cCollider); }
