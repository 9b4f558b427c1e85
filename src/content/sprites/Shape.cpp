/*
 * Builds shapes as distance functions paired with a box that must enclose them. The factories make
 * basic forms, and the operators wrap the functions of existing shapes in new ones, so a drawing
 * becomes a chain of calls run for each point asked about. The lambdas capture by value, so a
 * result does not depend on its operands staying alive. An operation that moves or grows a shape
 * must change its box as well, or the painter would cut off the part outside.
 */
#include "content/sprites/Shape.h"

#include <algorithm>
#include <cmath>

namespace rh {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;

Shape::Bounds boxAround(Vec2 centre, Vec2 half) { return {centre - half, centre + half}; }

Shape::Bounds grow(Shape::Bounds b, float d) { return {b.min - Vec2(d), b.max + Vec2(d)}; }

Shape::Bounds unite(const Shape::Bounds& a, const Shape::Bounds& b) {
  return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

// Screen rotation, y down: positive degrees turn clockwise as seen.
Vec2 rotate(Vec2 v, float degrees) {
  const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  const float len2 = glm::dot(ba, ba);
  // Clamping h to 0 .. 1 keeps the nearest point on the segment, which is what rounds a line's
  // ends. A zero-length segment becomes the point a, so a line drawn with it is a dot.
  const float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.f, 1.f) : 0.f;
  return glm::length(pa - ba * h);
}

}  // namespace

Shape Shape::circle(Vec2 c, float r) {
  return Shape([c, r](Vec2 p) { return glm::length(p - c) - r; }, boxAround(c, Vec2(r)));
}

Shape Shape::ellipse(Vec2 c, Vec2 radii) {
  // The usual ellipse bound: exact on the axes, close enough for one-pixel edges.
  return Shape(
      [c, radii](Vec2 p) {
        const Vec2 q = p - c;
        const float k0 = glm::length(q / radii);
        const float k1 = glm::length(q / (radii * radii));
        // At the centre k1 is zero and the division below would fail, so the distance to the
        // nearer side is returned. Elsewhere, radii (20, 10) and a point 40 to the right give k0 =
        // 2, k1 = 0.1 and a distance of 20.
        if (k1 < 1e-6f) return -std::min(radii.x, radii.y);
        return k0 * (k0 - 1.f) / k1;
      },
      boxAround(c, radii));
}

Shape Shape::rect(const Rect& r) { return roundedRect(r, 0.f); }

Shape Shape::roundedRect(const Rect& r, float radius) {
  const Vec2 half(r.width * 0.5f, r.height * 0.5f);
  const Vec2 c(r.x + half.x, r.y + half.y);
  // A radius above half the shorter side would turn the corners inside out, so it stops there and
  // the shape becomes a pill or a circle.
  const float rad = std::clamp(radius, 0.f, std::min(half.x, half.y));
  return Shape(
      [c, half, rad](Vec2 p) {
        // Folds the point into one quadrant and measures from the centre of that corner's circle.
        // For a 20 x 10 box with radius 2, a point 13 right of the centre gives q = (5, -3) and 5
        // + 0 - 2 = 3. The min term counts only inside, where both parts of q are negative.
        const Vec2 q = glm::abs(p - c) - half + Vec2(rad);
        return glm::length(glm::max(q, Vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - rad;
      },
      boxAround(c, half));
}

Shape Shape::polygon(std::vector<Vec2> pts) {
  Bounds b{pts.empty() ? Vec2(0) : pts[0], pts.empty() ? Vec2(0) : pts[0]};
  // The box is taken before the points are moved into the lambda, which leaves `pts` unusable
  // here.
  for (Vec2 v : pts) b = unite(b, {v, v});
  return Shape(
      [pts = std::move(pts)](Vec2 p) {
        const size_t n = pts.size();
        // Fewer than three corners enclose nothing, so every point is reported as far outside.
        if (n < 3) return 1e9f;
        float d = glm::dot(p - pts[0], p - pts[0]);
        float sign = 1.f;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
          const Vec2 e = pts[j] - pts[i];
          const Vec2 w = p - pts[i];
          // The nearest point of this edge, kept as a squared distance until the single root at
          // the end. Neighbouring corners must differ, as the edge's squared length is the
          // divisor.
          const Vec2 q = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
          d = std::min(d, glm::dot(q, q));
          const bool c1 = p.y >= pts[i].y, c2 = p.y < pts[j].y, c3 = e.x * w.y > e.y * w.x;
          // The sign flips at each edge crossed by a level ray from p. An odd number of crossings
          // leaves it negative, meaning inside, whichever way the corners wind.
          if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(d);
      },
      b);
}

Shape Shape::star(Vec2 c, float outer, float inner, int points, float rotationDegrees) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    // Outer and inner corners alternate at half a point's spacing: with 5 points the step is 36
    // degrees, so tips fall at 0, 72, 144 and so on.
    const float a = rotationDegrees + 180.f * static_cast<float>(i) / static_cast<float>(points);
    pts.push_back(c + rotate(Vec2(0, -r), a));
  }
  return polygon(std::move(pts));
}

Shape Shape::regularPolygon(Vec2 c, float radius, int sides, float rotationDegrees) {
  std::vector<Vec2> pts;
  for (int i = 0; i < sides; ++i)
    pts.push_back(c + rotate(Vec2(0, -radius), rotationDegrees + 360.f * static_cast<float>(i) / static_cast<float>(sides)));
  return polygon(std::move(pts));
}

Shape Shape::line(Vec2 a, Vec2 b, float width) {
  const float h = width * 0.5f;
  return Shape([a, b, h](Vec2 p) { return segmentDistance(p, a, b) - h; },
               grow({glm::min(a, b), glm::max(a, b)}, h));
}

Shape Shape::ring(Vec2 c, float r, float width) {
  const float h = width * 0.5f;
  return Shape([c, r, h](Vec2 p) { return std::fabs(glm::length(p - c) - r) - h; }, boxAround(c, Vec2(r + h)));
}

Shape Shape::arc(Vec2 c, float r, float width, float fromDegrees, float toDegrees) {
  const float h = width * 0.5f;
  if (toDegrees < fromDegrees) std::swap(fromDegrees, toDegrees);
  const float mid = 0.5f * (fromDegrees + toDegrees);
  const float halfSpan = 0.5f * (toDegrees - fromDegrees);
  // The ends of the centre line, where the round caps sit.
  const Vec2 endA = c + rotate(Vec2(0, -r), fromDegrees);
  const Vec2 endB = c + rotate(Vec2(0, -r), toDegrees);
  return Shape(
      [=](Vec2 p) {
        const Vec2 q = p - c;
        // Angle of p clockwise from straight up, relative to the arc's middle.
        float a = std::atan2(q.x, -q.y) / kDegToRad - mid;
        // Wraps the difference to -180 .. 180 so an arc may cross straight down. From 170 to 190
        // the middle is 180, and a point at -175 gives -355, which wraps to 5 and lies within the
        // half span of 10.
        a = std::remainder(a, 360.f);
        if (std::fabs(a) <= halfSpan) return std::fabs(glm::length(q) - r) - h;
        return std::min(glm::length(p - endA), glm::length(p - endB)) - h;
      },
      boxAround(c, Vec2(r + h)));
}

Shape Shape::operator|(const Shape& o) const {
  return Shape([a = distance_, b = o.distance_](Vec2 p) { return std::min(a(p), b(p)); }, unite(bounds_, o.bounds_));
}

Shape Shape::operator&(const Shape& o) const {
  Bounds b{glm::max(bounds_.min, o.bounds_.min), glm::min(bounds_.max, o.bounds_.max)};
  // Boxes that do not overlap would give a max below the min; this collapses them to zero size
  // instead.
  b.max = glm::max(b.max, b.min);
  return Shape([a = distance_, c = o.distance_](Vec2 p) { return std::max(a(p), c(p)); }, b);
}

Shape Shape::operator-(const Shape& o) const {
  // Cutting away never enlarges a shape, so its own box still holds.
  return Shape([a = distance_, b = o.distance_](Vec2 p) { return std::max(a(p), -b(p)); }, bounds_);
}

Shape Shape::inflated(float d) const {
  // When shrinking, the old box is kept: larger than needed, but still enclosing.
  return Shape([a = distance_, d](Vec2 p) { return a(p) - d; }, grow(bounds_, std::max(d, 0.f)));
}

Shape Shape::outline(float width) const {
  const float h = width * 0.5f;
  return Shape([a = distance_, h](Vec2 p) { return std::fabs(a(p)) - h; }, grow(bounds_, h));
}

Shape Shape::translated(Vec2 offset) const {
  return Shape([a = distance_, offset](Vec2 p) { return a(p - offset); },
               {bounds_.min + offset, bounds_.max + offset});
}

Shape Shape::rotated(Vec2 pivot, float degrees) const {
  // All four corners are turned because any of them may become an extreme. A 10 x 10 box turned 45
  // degrees needs one about 14.1 wide.
  const Vec2 corners[4] = {bounds_.min, {bounds_.max.x, bounds_.min.y}, bounds_.max, {bounds_.min.x, bounds_.max.y}};
  const Vec2 first = pivot + rotate(corners[0] - pivot, degrees);
  Bounds b{first, first};
  for (Vec2 k : corners) {
    const Vec2 v = pivot + rotate(k - pivot, degrees);
    b = unite(b, {v, v});
  }
  // The point is turned back by the opposite angle and measured against the unturned shape.
  return Shape([a = distance_, pivot, degrees](Vec2 p) { return a(pivot + rotate(p - pivot, -degrees)); }, b);
}

Shape Shape::scaled(Vec2 pivot, float factor) const {
  const float f = std::max(factor, 1e-4f);
  // Multiplying by f returns the distance to image pixels. Without it, edges and outlines would
  // widen or narrow with the scale. The lower limit on f keeps the division valid for zero or
  // negative factors.
  return Shape([a = distance_, pivot, f](Vec2 p) { return a(pivot + (p - pivot) / f) * f; },
               {pivot + (bounds_.min - pivot) * f, pivot + (bounds_.max - pivot) * f});
}

}  // namespace rh
