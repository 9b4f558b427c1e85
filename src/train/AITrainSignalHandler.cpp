/*
 * Answers a physics trigger by clearing the linked signal and then disabling the volume's own box.
 */
#include "train/AITrainSignalHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"

void AITrainSignalHandler::onTriggerEnter(rh::Collider& other) {
  if (!other.compareTag(kTrainTag)) return;
  if (TrainSignalHandler* signal = _trainSignalHandler.get()) signal->SetSignalToGreen();
  // Done even with no signal linked.
  if (auto* own = getComponent<rh::BoxCollider>()) own->setEnabled(false);
}
