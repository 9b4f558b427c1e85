/*
 * Switches linked scenery off together with the volume that was entered. Disable is static and
 * takes the volume, so CharDisableHandler can share it behind its own entry test.
 */
#include "train/ObjectDisableHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

void ObjectDisableHandler::Disable(rh::Component& volume, const rh::ObjectRef& scenery) {
  if (rh::GameObject* o = scenery.get()) o->setActive(false);
  if (auto* box = volume.gameObject().getComponent<rh::BoxCollider>()) box->setEnabled(false);
}

void ObjectDisableHandler::onTriggerEnter(rh::Collider& other) {
  if (other.gameObject().compareTag(kEngineTag)) Disable(*this, disableObject);
}
