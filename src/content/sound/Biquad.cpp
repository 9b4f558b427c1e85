/*
 * Works out normalised coefficients for second-order filters. Each filter kind gets its shared
 * terms from prepare(), fills in its own formula and passes it to fromCoefficients().
 */
#include "content/sound/Biquad.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/AudioClipData.h"

namespace rh {

namespace {

struct Coeffs {
  float cosW, alpha;
};

Coeffs prepare(float hz, float q) {
  // Stays just under half the sample rate, where the sine, and with it alpha, would fall to zero.
  const float nyquist = AudioClipData::kSampleRate * 0.49f;
  const float w = 2.f * 3.14159265358979f * std::clamp(hz, 5.f, nyquist) / AudioClipData::kSampleRate;
  return {std::cos(w), std::sin(w) / (2.f * std::max(q, 0.05f))};
}

}  // namespace

// Divides through by a0 so that it need not be stored; a0 must not be zero.
Biquad Biquad::fromCoefficients(float b0, float b1, float b2, float a0, float a1, float a2) {
  Biquad f;
  f.b0_ = b0 / a0;
  f.b1_ = b1 / a0;
  f.b2_ = b2 / a0;
  f.a1_ = a1 / a0;
  f.a2_ = a2 / a0;
  return f;
}

Biquad Biquad::lowPass(float hz, float q) {
  const Coeffs c = prepare(hz, q);
  return fromCoefficients((1 - c.cosW) / 2, 1 - c.cosW, (1 - c.cosW) / 2, 1 + c.alpha, -2 * c.cosW, 1 - c.alpha);
}

Biquad Biquad::highPass(float hz, float q) {
  const Coeffs c = prepare(hz, q);
  return fromCoefficients((1 + c.cosW) / 2, -(1 + c.cosW), (1 + c.cosW) / 2, 1 + c.alpha, -2 * c.cosW, 1 - c.alpha);
}

Biquad Biquad::bandPass(float hz, float q) {
  const Coeffs c = prepare(hz, q);
  return fromCoefficients(c.alpha, 0.f, -c.alpha, 1 + c.alpha, -2 * c.cosW, 1 - c.alpha);
}

Biquad Biquad::peaking(float hz, float q, float gainDb) {
  const Coeffs c = prepare(hz, q);
  // Divided by 40, not 20, because the gain at the centre is a squared: 6 dB gives a of about 1.41
  // and a gain of about 2.
  const float a = std::pow(10.f, gainDb / 40.f);
  return fromCoefficients(1 + c.alpha * a, -2 * c.cosW, 1 - c.alpha * a, 1 + c.alpha / a, -2 * c.cosW, 1 - c.alpha / a);
}

}  // namespace rh
