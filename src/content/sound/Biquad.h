#pragma once
// Second-order IIR filter (the usual audio cookbook shapes), for fixed
// cutoffs. Modulated cutoffs use StateVariableFilter.
namespace rh {

class Biquad {
 public:
  static Biquad lowPass(float hz, float q = 0.7071f);
  static Biquad highPass(float hz, float q = 0.7071f);
  // Peak gain 1 at the centre frequency.
  static Biquad bandPass(float hz, float q);
  static Biquad peaking(float hz, float q, float gainDb);

  float process(float x) {
    const float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }
  void reset() { z1_ = z2_ = 0.f; }

 private:
  static Biquad fromCoefficients(float b0, float b1, float b2, float a0, float a1, float a2);

  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float z1_ = 0, z2_ = 0;
};

}  // namespace rh
