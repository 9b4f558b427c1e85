#pragma once
// A tutorial volume: which lesson card the engine raises when it runs into
// it (see TrainCollisionHandler). A volume of this kind carries no
// TriggerPropertiesForTrain.
#include "core/Enumerations.h"
#include "platform/engine/Component.h"

class InstructionTriggerScript : public rh::Component {
  RH_COMPONENT(InstructionTriggerScript)
 public:
  e_INSTRUCTION_TRIGGER mTriggerState = e_INSTRUCTION_TRIGGER::NoTrigger;
};
