#pragma once
// On an AITrainStart volume: the other train that sets off when the player's
// engine runs into the volume.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/World.h"
#include "train/AIWayPointMovement.h"

class TrainAIEnableOnTrigger : public rh::Component {
  RH_COMPONENT(TrainAIEnableOnTrigger)
 public:
  rh::Ref<AIWayPointMovement> _TrainAIScript;

  void OnTriggerToEnableAIMovement() {
    if (AIWayPointMovement* train = _TrainAIScript.get()) train->mb_IsStart = true;
  }
  void onCloned(const rh::CloneMap& map) override { _TrainAIScript = map.map(_TrainAIScript); }
};
