#pragma once
// A smooth curve through a list of points (Catmull-Rom), walked at an even
// speed: pointAt(0.5) is half way along the curve's length, not half way
// through the list.
#include <vector>

#include "platform/engine/Math.h"

namespace rh {

class TweenPath {
 public:
  TweenPath() = default;
  explicit TweenPath(std::vector<Vec3> points);

  bool empty() const { return points_.empty(); }
  float length() const { return samples_.empty() ? 0.f : samples_.back().distance; }
  // t is clamped to [0, 1]; the curve passes through every point.
  Vec3 pointAt(float t) const;

 private:
  struct Sample {
    float distance;
    float param;  // segment index + position within the segment
  };
  Vec3 evaluate(float param) const;

  std::vector<Vec3> points_;
  std::vector<Sample> samples_;
};

}  // namespace rh
