#include "train/PatternController.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "train/ObjectDisableHandler.h"
#include "train/PatternManager.h"

void PatternController::onTriggerEnter(rh::Collider& other) {
  if (!other.gameObject().compareTag(ObjectDisableHandler::kEngineTag)) return;
  if (PatternManager* manager = PatternManager::Instance()) manager->SetToNextPattern();
  if (auto* box = gameObject().getComponent<rh::BoxCollider>()) box->setEnabled(false);
}
