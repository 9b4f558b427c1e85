#pragma once
// The game's random numbers: one seeded generator, so a run with the same
// --seed and the same inputs repeats exactly.
#include <cstdint>
#include <random>

namespace rh {

class Random {
 public:
  static void seed(uint32_t s) { engine().seed(s); }
  // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine());
  }
  // A number in [minInclusive, maxInclusive].
  static float range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine());
  }
  static float value() { return range(0.f, 1.f); }

 private:
  static std::mt19937& engine() {
    static std::mt19937 e(1);
    return e;
  }
};

}  // namespace rh
