/*
 * Lets the engine's entry into an armed volume ask PatternManager for the next pattern.
 */
#include "train/PatternController.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "train/ObjectDisableHandler.h"
#include "train/PatternManager.h"

void PatternController::onTriggerEnter(rh::Collider& other) {
  if (!armed || !other.gameObject().compareTag(ObjectDisableHandler::kEngineTag)) return;
  // Cleared before the call, so arming done inside it is not undone.
  armed = false;
  if (PatternManager* manager = PatternManager::Instance()) manager->SetToNextPattern();
}
