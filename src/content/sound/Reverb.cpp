/*
 * Computes the room: a scaled-down sample runs through eight parallel combs whose outputs are
 * summed, then through four all-passes in series that smear the echoes. Each side has its own
 * delay lines, 23 samples longer on the right, so the two tails differ. `apply` feeds both sides
 * the same mono mix and adds the result to the sound already in the buffer.
 */
#include "content/sound/Reverb.h"

namespace rh {

namespace {
// Mutually prime delay lengths in samples at 44.1 kHz.
constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPasses[] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
}  // namespace

// Size 0.6 gives a feedback of 0.868. It stays below 1 for sizes up to 1, so the tail dies out.
Reverb::Reverb(float size, float damping) : feedback_(0.7f + 0.28f * size), damp_(damping * 0.4f) {
  for (int side = 0; side < 2; ++side) {
    for (int len : kCombs) combs_[side].push_back({std::vector<float>(len + side * kStereoSpread, 0.f)});
    for (int len : kAllPasses) allPasses_[side].push_back({std::vector<float>(len + side * kStereoSpread, 0.f)});
  }
}

float Reverb::process(float in, int side) {
  float out = 0.f;
  const float input = in * 0.015f;
  for (Comb& c : combs_[side]) {
    const float y = c.line[c.pos];
    // A low-pass inside the loop: each trip round loses more treble.
    c.store = y * (1.f - damp_) + c.store * damp_;
    c.line[c.pos] = input + c.store * feedback_;
    if (++c.pos == c.line.size()) c.pos = 0;
    out += y;
  }
  for (AllPass& a : allPasses_[side]) {
    const float buffered = a.line[a.pos];
    a.line[a.pos] = out + buffered * 0.5f;
    if (++a.pos == a.line.size()) a.pos = 0;
    out = buffered - out;
  }
  return out;
}

void Reverb::apply(SoundBuffer& buffer, float size, float damping, float wet) {
  Reverb room(size, damping);
  const size_t n = buffer.frames();
  const int channels = buffer.channels();
  std::vector<float> dry = buffer.samples();
  auto input = [&](size_t i) {
    float s = 0.f;
    for (int c = 0; c < channels; ++c) s += dry[i * channels + c];
    return s / static_cast<float>(channels);
  };
  // For a loop, this first pass throws its output away and only fills the delay lines, so the
  // second pass starts with the tail of the end.
  if (buffer.looped())
    for (size_t i = 0; i < n; ++i) {
      const float x = input(i);
      room.process(x, 0);
      room.process(x, 1);
    }
  for (size_t i = 0; i < n; ++i) {
    const float x = input(i);
    const float l = room.process(x, 0);
    const float r = room.process(x, 1);
    if (channels == 1) {
      buffer.at(i, 0) += wet * 0.5f * (l + r);
    } else {
      buffer.at(i, 0) += wet * l;
      buffer.at(i, 1) += wet * r;
    }
  }
}

}  // namespace rh
