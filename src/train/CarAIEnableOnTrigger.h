#pragma once
// On an AICarStart volume: the road traffic that sets off when the player's
// engine runs into the volume, each car along its own path.
#include <vector>

#include "platform/anim/WaypointMover.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/World.h"

class CarAIEnableOnTrigger : public rh::Component {
  RH_COMPONENT(CarAIEnableOnTrigger)
 public:
  std::vector<rh::Ref<rh::WaypointMover>> _CarsAIScript;

  void OnTriggerToEnableAIMovement() {
    for (const auto& car : _CarsAIScript)
      if (rh::WaypointMover* mover = car.get()) mover->Play();
  }
  void onCloned(const rh::CloneMap& map) override {
    for (auto& car : _CarsAIScript) car = map.map(car);
  }
};
