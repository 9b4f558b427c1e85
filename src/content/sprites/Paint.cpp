/*
 * Works out the colour a fill has at a point. Paint::at turns the point into a position t along
 * the gradient, and sample blends the two stops on either side of t, holding the end colours
 * beyond them. A solid paint is its one stop. Stops must come in rising order of `at`, because
 * sample takes the first one that t does not pass.
 */
#include "content/sprites/Paint.h"

#include <algorithm>
#include <cmath>

namespace rh {

Paint Paint::linear(Vec2 from, Vec2 to, std::vector<Stop> stops) {
  Paint p;
  p.kind_ = Kind::Linear;
  p.a_ = from;
  p.b_ = to;
  p.stops_ = std::move(stops);
  return p;
}

Paint Paint::radial(Vec2 centre, float radius, std::vector<Stop> stops) {
  Paint p;
  p.kind_ = Kind::Radial;
  p.a_ = centre;
  p.radius_ = std::max(radius, 1e-3f);
  p.stops_ = std::move(stops);
  return p;
}

Color Paint::sample(float t) const {
  if (stops_.empty()) return {0, 0, 0, 0};
  if (t <= stops_.front().at) return stops_.front().color;
  for (size_t i = 1; i < stops_.size(); ++i) {
    if (t <= stops_[i].at) {
      const Stop& s0 = stops_[i - 1];
      const Stop& s1 = stops_[i];
      const float span = s1.at - s0.at;
      // With stops at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4, a quarter of the way.
      return Color::lerp(s0.color, s1.color, span > 0 ? (t - s0.at) / span : 1.f);
    }
  }
  return stops_.back().color;
}

Color Paint::at(Vec2 p) const {
  switch (kind_) {
    case Kind::Solid: return stops_.front().color;
    case Kind::Linear: {
      const Vec2 d = b_ - a_;
      const float len2 = glm::dot(d, d);
      // Projects p onto the gradient's line: from (0, 0) to (0, 100), the point (30, 25) gives
      // 2500 / 10000 = 0.25. Equal ends give the first stop's side.
      return sample(len2 > 0 ? glm::dot(p - a_, d) / len2 : 0.f);
    }
    case Kind::Radial: return sample(glm::length(p - a_) / radius_);
  }
  return stops_.front().color;
}

Paint Paint::faded(float opacity) const {
  Paint p = *this;
  for (Stop& s : p.stops_) s.color.a *= opacity;
  return p;
}

Color hexColor(unsigned rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.f, static_cast<float>((rgb >> 8) & 0xff) / 255.f,
          static_cast<float>(rgb & 0xff) / 255.f, alpha};
}

Color shade(const Color& c, float amount) {
  // The target keeps c's alpha, so the mix changes only the colour.
  const Color target = amount >= 0 ? Color(1, 1, 1, c.a) : Color(0, 0, 0, c.a);
  return Color::lerp(c, target, std::fabs(amount));
}

}  // namespace rh
