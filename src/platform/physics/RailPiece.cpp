/*
 * Evaluates a track centre line, straight or circular, with closed formulas in the frame of the
 * start pose. The two factories bound their input and normalise the rotation, and the queries rely
 * on that without checking again. Distance is turned into a point and tangent, a point back into a
 * distance, and the end pose gives the next piece its start.
 */
#include "platform/physics/RailPiece.h"

#include <algorithm>
#include <cmath>

namespace rh {

RailPiece RailPiece::straight(const RailPose& start, float length) {
  RailPiece p;
  p.start_ = {start.position, glm::normalize(start.rotation)};
  p.length_ = std::max(length, 0.f);
  return p;
}

RailPiece RailPiece::arc(const RailPose& start, float radius, float angleDegrees, RailTurn turn) {
  RailPiece p;
  p.start_ = {start.position, glm::normalize(start.rotation)};
  p.arc_ = true;
  // The queries divide by the radius, so it may not reach zero. A negative angle below becomes a
  // piece of length zero; radius 25 with 90 degrees gives a length of about 39.3.
  p.radius_ = std::max(radius, 0.01f);
  p.length_ = p.radius_ * glm::radians(std::max(angleDegrees, 0.f));
  p.turnSign_ = turn == RailTurn::Right ? 1.f : -1.f;
  return p;
}

RailPoint RailPiece::at(float distance) const {
  const float d = std::clamp(distance, 0.f, length_);
  const Quat& q = start_.rotation;
  RailPoint r;
  r.up = q * kUp;
  if (!arc_) {
    r.tangent = q * kForward;
    r.position = start_.position + r.tangent * d;
    return r;
  }
  // A positive turn about up carries forward towards right.
  const float a = d / radius_;
  // With radius 10, a quarter turn to the right ends at local (10, 0, 10) with the tangent along
  // +X; to the left, x changes sign in both.
  const float s = std::sin(a), c = std::cos(a);
  const Vec3 local(turnSign_ * radius_ * (1.f - c), 0.f, radius_ * s);
  r.position = start_.position + q * local;
  r.tangent = glm::normalize(q * Vec3(turnSign_ * s, 0.f, c));
  return r;
}

RailPose RailPiece::end() const {
  const RailPoint p = at(length_);
  if (!arc_) return {p.position, start_.rotation};
  // Multiplied on the right, the turn is about the start pose's own up, so a banked start keeps
  // its tilt.
  const Quat turn = glm::angleAxis(turnSign_ * length_ / radius_, kUp);
  return {p.position, glm::normalize(start_.rotation * turn)};
}

float RailPiece::project(const Vec3& p) const {
  const Quat inv = glm::inverse(start_.rotation);
  const Vec3 local = inv * (p - start_.position);
  if (!arc_) return std::clamp(local.z, 0.f, length_);
  // Angle around the centre, measured from the start point.
  const Vec3 fromCentre(local.x - turnSign_ * radius_, 0.f, local.z);
  // Every point of the arc is equally near to its centre and the angle is undefined there, so the
  // start is returned.
  if (glm::length(fromCentre) < 1e-6f) return 0.f;
  float a = std::atan2(fromCentre.z, -turnSign_ * fromCentre.x);
  const float total = length_ / radius_;
  // Beyond the ends: whichever end is nearer in angle.
  if (a < 0 || a > total) {
    const float wrapped = a < 0 ? a + 2.f * glm::pi<float>() : a;
    const float pastEnd = wrapped - total;
    const float beforeStart = 2.f * glm::pi<float>() - wrapped;
    a = pastEnd < beforeStart ? total : 0.f;
  }
  return std::clamp(a * radius_, 0.f, length_);
}

}  // namespace rh
