#pragma once
// A state-variable filter whose cutoff may change every sample (filter
// sweeps of plucks, wah and brass), giving low, band and high pass at once.
namespace rh {

class StateVariableFilter {
 public:
  struct Out {
    float low, band, high;
  };
  // resonance: 0 = none, towards 1 = ringing.
  Out process(float x, float cutoffHz, float resonance);
  float lowPass(float x, float cutoffHz, float resonance) { return process(x, cutoffHz, resonance).low; }
  float bandPass(float x, float cutoffHz, float resonance) { return process(x, cutoffHz, resonance).band; }
  float highPass(float x, float cutoffHz, float resonance) { return process(x, cutoffHz, resonance).high; }

 private:
  float ic1_ = 0, ic2_ = 0;
};

}  // namespace rh
