#pragma once
// On an AICharacterStart volume: the people who start walking (across the
// line, along a platform) when the player's engine runs into the volume.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/World.h"
#include "train/AIWayPointMovement.h"

class CharAIEnableOnTrigger : public rh::Component {
  RH_COMPONENT(CharAIEnableOnTrigger)
 public:
  std::vector<rh::Ref<AIWayPointMovement>> _CharsAIScript;

  void OnTriggerToEnableAICharsMovement() {
    for (const auto& person : _CharsAIScript)
      if (AIWayPointMovement* mover = person.get()) mover->mb_IsStart = true;
  }
  void onCloned(const rh::CloneMap& map) override {
    for (auto& person : _CharsAIScript) person = map.map(person);
  }
};
