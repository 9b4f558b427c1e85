#pragma once
// A small seeded noise generator for the synthesizers. Its own arithmetic (no
// standard distributions) so every build makes the same sounds bit for bit.
#include <cstdint>

namespace rh {

class Noise {
 public:
  explicit Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

  uint32_t nextBits() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
  }
  // Uniform in [0, 1).
  float unit() { return static_cast<float>(nextBits() >> 8) * (1.f / 16777216.f); }
  // Uniform in [-1, 1).
  float white() { return unit() * 2.f - 1.f; }
  float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

 private:
  uint64_t state_;
};

}  // namespace rh
