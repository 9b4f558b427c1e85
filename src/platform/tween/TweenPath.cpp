/*
 * Builds a Catmull-Rom curve through the points and, on construction, a table pairing distance
 * travelled with curve parameter. A lookup turns a fraction of the length into a distance, finds
 * the samples around it and evaluates the curve between them.
 */
#include "platform/tween/TweenPath.h"

#include <algorithm>
#include <cmath>

namespace rh {
namespace {
constexpr int kSamplesPerSegment = 16;
}

// Three points make 2 segments and 33 samples, with param running from 0 to 2. Fewer than two
// points leave the table empty, which pointAt handles before using it. Distances are sums of
// straight chords.
TweenPath::TweenPath(std::vector<Vec3> points) : points_(std::move(points)) {
  if (points_.size() < 2) return;
  const int segments = static_cast<int>(points_.size()) - 1;
  samples_.push_back({0.f, 0.f});
  Vec3 prev = points_.front();
  float dist = 0;
  for (int s = 0; s < segments; ++s) {
    for (int i = 1; i <= kSamplesPerSegment; ++i) {
      const float param = static_cast<float>(s) + static_cast<float>(i) / kSamplesPerSegment;
      const Vec3 p = evaluate(param);
      dist += glm::length(p - prev);
      prev = p;
      samples_.push_back({dist, param});
    }
  }
}

Vec3 TweenPath::evaluate(float param) const {
  const int n = static_cast<int>(points_.size());
  // Needs at least two points. The clamp keeps the final param in the last segment: with 3 points,
  // param 2 gives segment 1 and u = 1, which is the last point.
  const int seg = std::clamp(static_cast<int>(std::floor(param)), 0, n - 2);
  const float u = param - static_cast<float>(seg);
  // The ends are mirrored so the curve starts and stops heading along its
  // first and last legs.
  const Vec3 p1 = points_[seg];
  const Vec3 p2 = points_[seg + 1];
  const Vec3 p0 = seg > 0 ? points_[seg - 1] : p1 * 2.f - p2;
  const Vec3 p3 = seg + 2 < n ? points_[seg + 2] : p2 * 2.f - p1;
  const float u2 = u * u, u3 = u2 * u;
  return 0.5f * ((2.f * p1) + (-p0 + p2) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                 (-p0 + 3.f * p1 - 3.f * p2 + p3) * u3);
}

Vec3 TweenPath::pointAt(float t) const {
  if (points_.empty()) return Vec3(0);
  // A single point, or points that all coincide, has no length to walk.
  if (points_.size() == 1 || samples_.back().distance <= 0.f) return points_.front();
  t = std::clamp(t, 0.f, 1.f);
  const float want = t * samples_.back().distance;
  auto it = std::lower_bound(samples_.begin(), samples_.end(), want,
                             [](const Sample& s, float d) { return s.distance < d; });
  if (it == samples_.begin()) return points_.front();
  if (it == samples_.end()) return points_.back();
  const Sample& b = *it;
  const Sample& a = *(it - 1);
  const float span = b.distance - a.distance;
  // Between samples at distances 2 and 4, a wanted distance of 3 gives f = 0.5.
  const float f = span > 0 ? (want - a.distance) / span : 0.f;
  return evaluate(a.param + (b.param - a.param) * f);
}

}  // namespace rh
