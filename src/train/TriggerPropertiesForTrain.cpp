/*
 * Swaps the collider of a switch offer once, at start; other kinds, and offers without a box, keep
 * the collider they came with.
 */
#include "train/TriggerPropertiesForTrain.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

void TriggerPropertiesForTrain::onStart() {
  if (mTriggerState != eTRIGGER_STATE::DirectionChangeEnable) return;
  auto* box = getComponent<rh::BoxCollider>();
  if (!box) return;
  box->setEnabled(false);
  auto& sphere = gameObject().addComponent<rh::SphereCollider>();
  sphere.setRadius(kSwitchOfferRadius);
  sphere.setTrigger(true);
}
