/*
 * Filters a signal one sample at a time; two integrator values carry over between calls, so
 * samples must arrive in order.
 */
#include "content/sound/StateVariableFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/AudioClipData.h"

namespace rh {

// Trapezoidal-integrated SVF: stable under fast cutoff changes.
StateVariableFilter::Out StateVariableFilter::process(float x, float cutoffHz, float resonance) {
  const float fc = std::clamp(cutoffHz, 10.f, AudioClipData::kSampleRate * 0.45f);
  const float g = std::tan(3.14159265358979f * fc / AudioClipData::kSampleRate);
  // Damping runs from 2 at resonance 0 down to 0.04 at the 0.98 cap, which keeps the ringing dying
  // away.
  const float k = 2.f - 2.f * std::clamp(resonance, 0.f, 0.98f);
  const float a1 = 1.f / (1.f + g * (g + k));
  const float a2 = g * a1;
  const float a3 = g * a2;
  const float v3 = x - ic2_;
  const float v1 = a1 * ic1_ + a2 * v3;
  const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2.f * v1 - ic1_;
  ic2_ = 2.f * v2 - ic2_;
  return {v2, v1, x - k * v1 - v2};
}

}  // namespace rh
