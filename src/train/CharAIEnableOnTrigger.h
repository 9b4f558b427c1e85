#pragma once
// On an AICharacterStart volume: the people who start walking (across the
// line, along a platform) when the player's engine runs into the volume. Each
// is an object with a waypoint mover and a character animator: the figure is
// put into its walk, then set going along its path.
#include <vector>

#include "platform/anim/CharacterAnimator.h"
#include "platform/anim/WaypointMover.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/World.h"

class CharAIEnableOnTrigger : public rh::Component {
  RH_COMPONENT(CharAIEnableOnTrigger)
 public:
  std::vector<rh::ObjectRef> _CharsAIScript;

  void OnTriggerToEnableAICharsMovement() {
    for (const auto& person : _CharsAIScript) {
      rh::GameObject* o = person.get();
      if (!o) continue;
      if (auto* figure = o->getComponent<rh::CharacterAnimator>()) figure->SetWalking(true);
      if (auto* mover = o->getComponent<rh::WaypointMover>()) mover->Play();
    }
  }
  void onCloned(const rh::CloneMap& map) override {
    for (auto& person : _CharsAIScript) person = map.map(person);
  }
};
