#pragma once
// On an AICarStart volume: the road traffic that sets off when the player's
// engine runs into the volume (each car follows its own waypoints).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/World.h"
#include "train/AIWayPointMovement.h"

class CarAIEnableOnTrigger : public rh::Component {
  RH_COMPONENT(CarAIEnableOnTrigger)
 public:
  std::vector<rh::Ref<AIWayPointMovement>> _CarsAIScript;

  void OnTriggerToEnableAIMovement() {
    for (const auto& car : _CarsAIScript)
      if (AIWayPointMovement* mover = car.get()) mover->mb_IsStart = true;
  }
  void onCloned(const rh::CloneMap& map) override {
    for (auto& car : _CarsAIScript) car = map.map(car);
  }
};
