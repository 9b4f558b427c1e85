/*
 * Registers EffectOn by name so that the delayed invoke made at start can reach it.
 */
#include "presentation/TweenEffectOn.h"

#include "platform/engine/World.h"
#include "platform/tween/TweenSystem.h"

void TweenEffectOn::registerMethods(rh::Methods<TweenEffectOn>& m) { m.add("EffectOn", &TweenEffectOn::EffectOn); }

void TweenEffectOn::EffectOn() { rh::TweenSystem::install(world()).playGroup("Effect"); }
