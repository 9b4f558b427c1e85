/*
 * Notes where each listed person stands at start, skipping entries without an object.
 */
#include "train/PatternScript.h"

#include "platform/engine/GameObject.h"

void PatternScript::onStart() {
  for (CharacterInfo& c : _characterInfo)
    if (rh::GameObject* o = c._Character.get()) c._InitialPosition = o->transform().localPosition();
}
