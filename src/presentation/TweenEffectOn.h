#pragma once
// Plays the scene's "Effect" tween group four seconds after the scene starts.
#include "platform/engine/Component.h"
#include "platform/engine/MethodTable.h"

class TweenEffectOn : public rh::Component {
  RH_COMPONENT(TweenEffectOn)
 public:
  static void registerMethods(rh::Methods<TweenEffectOn>& m);
  static constexpr float kDelay = 4;

  void onStart() override { invoke("EffectOn", kDelay); }
  void EffectOn();
};
