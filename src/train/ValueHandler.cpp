/*
 * Passes the engine's entry on to the level's manager; other colliders, or a scene without that
 * manager, change nothing.
 */
#include "train/ValueHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "play/GamePlayManager.h"
#include "train/ObjectDisableHandler.h"

void ValueHandler::onTriggerEnter(rh::Collider& other) {
  if (!other.gameObject().compareTag(ObjectDisableHandler::kEngineTag)) return;
  if (GamePlayManager* director = GamePlayManager::Instance()) director->RequestToResetDirectionChangeValue();
}
