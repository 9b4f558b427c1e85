/*
 * Converts between Euler angles, quaternions and look directions, and supplies the small
 * interpolation and angle helpers. quatFromEuler and eulerFromQuat must agree on one rotation
 * order, so a change to either needs the matching change in the other.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>

namespace rh {

Color Color::lerp(const Color& x, const Color& y, float t) {
  t = clamp01(t);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Quat quatFromEuler(const Vec3& d) {
  const Vec3 r = glm::radians(d);
  const Quat qy = glm::angleAxis(r.y, kUp);
  const Quat qx = glm::angleAxis(r.x, kRight);
  const Quat qz = glm::angleAxis(r.z, kForward);
  // The rightmost factor acts first: roll, then pitch, then yaw.
  return glm::normalize(qy * qx * qz);
}

// fmod keeps the sign, so -90 becomes 270. A tiny negative angle would round up to 360 itself,
// hence the snap to 0.
static float wrap360(float deg) {
  float w = std::fmod(deg, 360.f);
  if (w < 0) w += 360.f;
  if (w >= 359.9999f) w = 0.f;
  return w;
}

Vec3 eulerFromQuat(const Quat& qIn) {
  // R = Ry * Rx * Rz. With m = mat3(R) (column-major, m[col][row]):
  //   m[2][1] = -sin(x), m[2][0] = cos(x) sin(y), m[2][2] = cos(x) cos(y)
  //   m[0][1] = cos(x) sin(z), m[1][1] = cos(x) cos(z)
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // Rounding can push the sine just past 1, where asin gives NaN.
  const float sx = std::clamp(-m[2][1], -1.f, 1.f);
  float x = std::asin(sx), y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    // At a pitch of 90 only yaw minus roll is defined: (90, 50, 20) comes back as (90, 30, 0).
    z = 0;
  }
  return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  // `up` is parallel to the view direction or zero; take an axis that is surely not parallel.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.9f ? kUp : kForward, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// From 350 to 10 the raw difference is -340, which becomes 20; exactly -180 becomes 180.
float deltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d <= -180.f) d += 360.f;
  return d;
}

}  // namespace rh
