#pragma once
// Plays the scene's "Test" tween group three seconds after a scene event
// calls EffectOff.
#include "platform/engine/Component.h"
#include "platform/engine/MethodTable.h"

class TweenEffectOff : public rh::Component {
  RH_COMPONENT(TweenEffectOff)
 public:
  static void registerMethods(rh::Methods<TweenEffectOff>& m);
  static constexpr float kDelay = 3;

  void EffectOff();
  void LateCallEffectOff();
};
