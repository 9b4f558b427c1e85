/*
 * Extracts six inward-facing planes from a view-projection matrix and tests points and boxes
 * against them. Boxes are tested by centre and reach along each plane's normal, so no corner is
 * visited. One failed plane settles a test.
 */
#include "platform/render/Frustum.h"

namespace rh {

Frustum::Frustum(const Mat4& m) {
  // Rows of the matrix (glm is column-major: m[col][row]).
  auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // Clip space keeps -w <= x <= w, so r3 + r0 is the left plane and r3 - r0 the right; y and z
  // follow alike.
  planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (Vec4& p : planes_) {
    const float len = glm::length(Vec3(p));
    if (len > 0) p /= len;
  }
}

bool Frustum::intersects(const Bounds& box) const {
  if (box.empty) return false;
  const Vec3 c = box.center(), e = box.extents();
  for (const Vec4& p : planes_) {
    const float reach = std::abs(p.x) * e.x + std::abs(p.y) * e.y + std::abs(p.z) * e.z;
    // With normal (1, 0, 0), w 5, centre x -6 and extent 2 this gives 1, so the straddling box is
    // kept; containsBox gets -3.
    if (glm::dot(Vec3(p), c) + p.w + reach < 0) return false;
  }
  return true;
}

bool Frustum::containsBox(const Bounds& box) const {
  if (box.empty) return false;
  const Vec3 c = box.center(), e = box.extents();
  for (const Vec4& p : planes_) {
    const float reach = std::abs(p.x) * e.x + std::abs(p.y) * e.y + std::abs(p.z) * e.z;
    if (glm::dot(Vec3(p), c) + p.w - reach < 0) return false;
  }
  return true;
}

bool Frustum::contains(const Vec3& q) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), q) + p.w < 0) return false;
  return true;
}

}  // namespace rh
