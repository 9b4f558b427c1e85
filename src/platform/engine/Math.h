#pragma once
// Value types shared by every module.
//
// Axis convention, used everywhere in the game and the engine:
//   +Y is up, +Z is forward, +X is right (a left-handed frame, as seen from
//   behind an object looking along its forward axis).
// Rotations are unit quaternions; a positive angle about +Y turns +Z towards +X
// (a turn to the right seen from above), a positive angle about +X pitches +Z
// down. Euler angles are in degrees and are applied Z first, then X, then Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rh {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
  static Color lerp(const Color& x, const Color& y, float t);
  bool operator==(const Color&) const = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kForward{0, 0, 1};
constexpr Vec3 kRight{1, 0, 0};

// Builds a rotation from Euler angles in degrees (Z, then X, then Y).
Quat quatFromEuler(const Vec3& degrees);
// The Euler angles in degrees, each in [0, 360), that quatFromEuler maps back to q.
Vec3 eulerFromQuat(const Quat& q);
// The rotation whose forward axis points along `forward` and whose up axis
// leans towards `up`. Returns identity for a zero forward.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);

float moveTowards(float current, float target, float maxDelta);
float clamp01(float v);
float lerpUnclamped(float a, float b, float t);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float deltaAngle(float from, float to);

}  // namespace rh
