/*
 * Plain functions with no state between calls, so a caller keeps and advances the oscillator phase
 * itself.
 */
#include "content/sound/SynthMath.h"

#include <algorithm>
#include <cmath>

namespace rh::synth {

float midiHz(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

float cents(float c) { return std::pow(2.f, c / 1200.f); }

float fitToLoop(float hz, double seconds) {
  if (seconds <= 0) return hz;
  // At least one whole cycle: 5.5 Hz over 1 s becomes 6 Hz, and 0.2 Hz becomes 1 Hz.
  const double cycles = std::max(1.0, std::round(hz * seconds));
  return static_cast<float>(cycles / seconds);
}

float smoothstep(float edge0, float edge1, float x) {
  if (edge0 == edge1) return x < edge0 ? 0.f : 1.f;
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

float adsr(float t, float gate, float attack, float decay, float sustain, float release) {
  if (t < 0) return 0.f;
  auto held = [&](float u) {
    if (u < attack) return u / std::max(attack, 1e-5f);
    const float d = (u - attack) / std::max(decay, 1e-5f);
    return sustain + (1.f - sustain) * std::exp(-4.f * d);
  };
  if (t < gate) return held(t);
  const float r = (t - gate) / std::max(release, 1e-5f);
  if (r >= 1.f) return 0.f;
  // Exponential fall that still reaches zero at the end of the release.
  const float shape = (std::exp(-5.f * r) - std::exp(-5.f)) / (1.f - std::exp(-5.f));
  // The release starts from the level reached when the gate closed, so a note let go during its
  // attack doesn't jump.
  return held(gate) * shape;
}

// A curve one step wide on either side of the wrap rounds off the jump there; elsewhere the
// correction is zero.
float polyBlep(float t, float dt) {
  if (dt <= 0) return 0.f;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.f;
  }
  if (t > 1.f - dt) {
    t = (t - 1.f) / dt;
    return t * t + t + t + 1.f;
  }
  return 0.f;
}

float saw(float phase, float dt) { return 2.f * phase - 1.f - polyBlep(phase, dt); }

float square(float phase, float dt, float pw) {
  float v = phase < pw ? 1.f : -1.f;
  v += polyBlep(phase, dt);
  // The falling edge sits at pw; shifting the phase puts that edge at 0, where polyBlep expects
  // it.
  v -= polyBlep(wrapPhase(phase + 1.f - pw), dt);
  return v;
}

float triangle(float phase) { return phase < 0.5f ? 4.f * phase - 1.f : 3.f - 4.f * phase; }

float softClip(float x) { return std::tanh(x); }

}  // namespace rh::synth
