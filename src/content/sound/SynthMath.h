#pragma once
// Small pieces of sound synthesis shared by the effect and music generators.
#include <cmath>
#include <cstddef>

namespace rh::synth {

constexpr float kRate = 44100.f;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;

inline size_t framesFor(double seconds) { return seconds <= 0 ? 0 : static_cast<size_t>(seconds * kRate + 0.5); }
// Equal temperament, A4 (note 69) = 440 Hz.
float midiHz(float note);
float cents(float c);  // frequency ratio of c cents
// The frequency nearest `hz` that repeats a whole number of times in `seconds`,
// so a looped clip has no jump at its seam.
float fitToLoop(float hz, double seconds);

float smoothstep(float edge0, float edge1, float x);
// Attack, decay to `sustain`, hold while the gate is open, then release; linear
// attack, exponential-looking decay and release. `t` and `gate` in seconds.
float adsr(float t, float gate, float attack, float decay, float sustain, float release);

// Band-limited oscillators: `phase` in cycles [0, 1), `dt` the phase step per sample.
float polyBlep(float phase, float dt);
float saw(float phase, float dt);
float square(float phase, float dt, float pulseWidth = 0.5f);
float triangle(float phase);
inline float sine(float phase) { return std::sin(kTwoPi * phase); }

float softClip(float x);

inline float wrapPhase(float p) {
  const float w = p - std::floor(p);
  return w < 1.f ? w : 0.f;
}

}  // namespace rh::synth

