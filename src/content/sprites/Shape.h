#pragma once
// A 2D shape for the sprite painter, as a signed distance: negative inside,
// positive outside, in pixels. Distances give anti-aliased edges, outlines and
// soft shadows for free. Coordinates are image pixels, y down.
#include <functional>
#include <vector>

#include "platform/engine/Math.h"

namespace rh {

class Shape {
 public:
  using Distance = std::function<float(Vec2)>;

  // Conservative bounds: the painter looks at nothing outside them.
  struct Bounds {
    Vec2 min{0, 0}, max{0, 0};
  };

  Shape(Distance distance, Bounds bounds) : distance_(std::move(distance)), bounds_(bounds) {}

  float distance(Vec2 p) const { return distance_(p); }
  const Bounds& bounds() const { return bounds_; }

  static Shape circle(Vec2 centre, float radius);
  static Shape ellipse(Vec2 centre, Vec2 radii);
  static Shape rect(const Rect& r);
  static Shape roundedRect(const Rect& r, float radius);
  // Closed polygon, corners in either winding.
  static Shape polygon(std::vector<Vec2> points);
  // A regular star; the first point straight up unless rotated (degrees, clockwise).
  static Shape star(Vec2 centre, float outerRadius, float innerRadius, int points, float rotationDegrees = 0);
  static Shape regularPolygon(Vec2 centre, float radius, int sides, float rotationDegrees = 0);
  // A stroke from a to b with round ends.
  static Shape line(Vec2 a, Vec2 b, float width);
  static Shape ring(Vec2 centre, float radius, float width);
  // A stroked circular arc with round ends; angles in degrees, clockwise from
  // straight up, from `fromDegrees` to `toDegrees`.
  static Shape arc(Vec2 centre, float radius, float width, float fromDegrees, float toDegrees);

  Shape operator|(const Shape& o) const;  // union
  Shape operator&(const Shape& o) const;  // intersection
  Shape operator-(const Shape& o) const;  // this without o
  // Grown (positive) or shrunk (negative) by d pixels, rounding outer corners.
  Shape inflated(float d) const;
  // Just the band of width `width` centred on the edge.
  Shape outline(float width) const;
  Shape translated(Vec2 offset) const;
  // Rotated about `pivot`, degrees clockwise on screen.
  Shape rotated(Vec2 pivot, float degrees) const;
  // Scaled about `pivot`.
  Shape scaled(Vec2 pivot, float factor) const;

 private:
  Distance distance_;
  Bounds bounds_;
};

}  // namespace rh
