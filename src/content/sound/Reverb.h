#pragma once
// A small room for the synthesized sounds: parallel damped combs and series
// all-passes, slightly different on the left and right for width.
#include <vector>

#include "content/sound/SoundBuffer.h"

namespace rh {

class Reverb {
 public:
  // size in (0, 1): the room's decay; damping in [0, 1]: how dull the tail is.
  Reverb(float size, float damping);

  // Returns the wet signal of one input sample for the given side (0 left, 1 right).
  float process(float in, int side);

  // Adds `wet` of the room's response to a buffer (mono or stereo). On a
  // looped buffer the tail of the end comes round into the start.
  static void apply(SoundBuffer& buffer, float size, float damping, float wet);

 private:
  struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    size_t pos = 0;
  };
  float feedback_, damp_;
  std::vector<Comb> combs_[2];
  std::vector<AllPass> allPasses_[2];
};

}  // namespace rh
