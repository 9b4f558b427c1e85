/*
 * Holds two delay chains, each a trigger that schedules a second method by name, which logs and
 * plays its group; they share no state of their own.
 */
#include "presentation/TweenStopOff1.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenSystem.h"

void TweenStopOff1::registerMethods(rh::Methods<TweenStopOff1>& m) {
  m.add("EffectOff", &TweenStopOff1::EffectOff);
  m.add("LateCallEffectOff", &TweenStopOff1::LateCallEffectOff);
  m.add("FinalTrainStop", &TweenStopOff1::FinalTrainStop);
  m.add("FinalOff", &TweenStopOff1::FinalOff);
}

void TweenStopOff1::EffectOff() { invoke("LateCallEffectOff", kStopDelay); }

void TweenStopOff1::LateCallEffectOff() {
  rh::Log::info("In");
  rh::TweenSystem::install(world()).playGroup("Stop");
}

// The delay counts from this call, not from the other chain: triggered together, this group starts
// one second after "Stop".
void TweenStopOff1::FinalTrainStop() { invoke("FinalOff", kFinalDelay); }

void TweenStopOff1::FinalOff() {
  rh::Log::info("FinalIn");
  rh::TweenSystem::install(world()).playGroup("FadeFinal");
}
