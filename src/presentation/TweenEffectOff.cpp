/*
 * Chains two methods by name: EffectOff schedules LateCallEffectOff, which logs and plays the
 * group.
 */
#include "presentation/TweenEffectOff.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenSystem.h"

void TweenEffectOff::registerMethods(rh::Methods<TweenEffectOff>& m) {
  m.add("EffectOff", &TweenEffectOff::EffectOff);
  // This string has to match the one EffectOff passes to invoke.
  m.add("LateCallEffectOff", &TweenEffectOff::LateCallEffectOff);
}

void TweenEffectOff::EffectOff() { invoke("LateCallEffectOff", kDelay); }

void TweenEffectOff::LateCallEffectOff() {
  rh::Log::info("In");
  rh::TweenSystem::install(world()).playGroup("Test");
}
