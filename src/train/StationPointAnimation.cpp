/*
 * Pulses the marker's colour and glow. At start it keeps the material's present colour and starts
 * a looping tween, which calls OnPulse by its registered name.
 */
#include "train/StationPointAnimation.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenRequest.h"
#include "platform/tween/TweenSystem.h"

void StationPointAnimation::registerMethods(rh::Methods<StationPointAnimation>& m) {
  m.add("OnPulse", &StationPointAnimation::OnPulse);
}

void StationPointAnimation::onStart() {
  // Read before the tween starts, since OnPulse overwrites this colour and blends from the kept
  // one.
  if (auto* renderer = gameObject().getComponent<rh::MeshRenderer>()) from_ = renderer->material().color;
  auto r = rh::TweenRequest::value(gameObject(), 0, 1, _Time, "OnPulse");
  r.ease = rh::Ease::Linear;
  r.loop = rh::LoopType::PingPong;
  rh::TweenSystem::install(world()).start(r);
}

void StationPointAnimation::OnPulse(float t) {
  auto* renderer = gameObject().getComponent<rh::MeshRenderer>();
  if (!renderer) return;
  rh::Material& m = renderer->material();
  m.color = rh::Color::lerp(from_, _ToColor, t);
  // Glow is 0.6 of the blended colour: a red of 0.5 glows at 0.3.
  m.emission = {m.color.r * 0.6f, m.color.g * 0.6f, m.color.b * 0.6f, 1};
}
