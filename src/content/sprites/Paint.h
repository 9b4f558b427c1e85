#pragma once
// What fills a shape: one colour or a gradient. Colours are straight alpha.
#include <vector>

#include "platform/engine/Math.h"

namespace rh {

class Paint {
 public:
  struct Stop {
    float at;  // 0 .. 1 along the gradient
    Color color;
  };

  Paint(Color c) : kind_(Kind::Solid), stops_{{0.f, c}} {}  // NOLINT: a colour is a paint

  static Paint linear(Vec2 from, Vec2 to, std::vector<Stop> stops);
  static Paint linear(Vec2 from, Vec2 to, Color a, Color b) { return linear(from, to, {{0.f, a}, {1.f, b}}); }
  static Paint radial(Vec2 centre, float radius, std::vector<Stop> stops);
  static Paint radial(Vec2 centre, float radius, Color inner, Color outer) {
    return radial(centre, radius, {{0.f, inner}, {1.f, outer}});
  }

  Color at(Vec2 p) const;
  // The same paint with every colour's alpha multiplied by `opacity`.
  Paint faded(float opacity) const;

 private:
  enum class Kind { Solid, Linear, Radial };
  Paint() = default;
  Color sample(float t) const;

  Kind kind_ = Kind::Solid;
  Vec2 a_{0, 0}, b_{0, 0};
  float radius_ = 1.f;
  std::vector<Stop> stops_;
};

// Colours by hex, 0xRRGGBB, with an optional alpha.
Color hexColor(unsigned rgb, float alpha = 1.f);
// The colour mixed towards white (amount > 0) or black (amount < 0).
Color shade(const Color& c, float amount);

}  // namespace rh
