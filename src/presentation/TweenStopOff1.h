#pragma once
// Two delayed tween groups for the end of a run, called by scene events:
// EffectOff plays "Stop" after three seconds, FinalTrainStop plays
// "FadeFinal" after four.
#include "platform/engine/Component.h"
#include "platform/engine/MethodTable.h"

class TweenStopOff1 : public rh::Component {
  RH_COMPONENT(TweenStopOff1)
 public:
  static void registerMethods(rh::Methods<TweenStopOff1>& m);
  static constexpr float kStopDelay = 3;
  static constexpr float kFinalDelay = 4;

  void EffectOff();
  void LateCallEffectOff();
  void FinalTrainStop();
  void FinalOff();
};
