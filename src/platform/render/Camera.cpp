#include "platform/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace rh {

Camera* Camera::main() {
  World* w = World::current();
  if (!w) return nullptr;
  // Asked for many times a frame: the world's list of cameras is a handful,
  // where a look at every object for the tag was most of a headless frame.
  for (Camera* c : w->componentsOfType<Camera>()) {
    const GameObject& o = c->gameObject();
    if (!o.isDestroyed() && !o.isSuspended() && o.tag() == "MainCamera" && c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

float Camera::cullDistanceFor(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return farClip;
  const float d = layerCullDistances[static_cast<size_t>(layer)];
  return d > 0 ? d : farClip;
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // Scale never reaches the view: a scaled camera parent must not squash the picture.
  const Mat4 pose = glm::translate(Mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix(float aspect) const {
  if (!(aspect > 0)) aspect = 1;
  const float n = nearClip > 0 ? nearClip : 0.01f;
  const float f = farClip > n ? farClip : n + 1;
  // View space keeps the game's axes: +X right, +Y up, +Z forward (left-handed).
  if (projection == Projection::Orthographic) {
    const float h = orthographicSize, w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, n, f);
}

Rect Camera::pixelRect(Vec2 screen) const {
  return {viewport.x * screen.x, (1.f - viewport.y - viewport.height) * screen.y, viewport.width * screen.x,
          viewport.height * screen.y};
}

Ray Camera::screenPointToRay(Vec2 p, Vec2 screen) const {
  const Rect r = pixelRect(screen);
  const float w = r.width > 0 ? r.width : 1, h = r.height > 0 ? r.height : 1;
  const float nx = (p.x - r.x) / w * 2.f - 1.f;
  const float ny = 1.f - (p.y - r.y) / h * 2.f;
  const Mat4 inv = glm::inverse(viewProjection(w / h));
  Vec4 a = inv * Vec4(nx, ny, -1.f, 1.f);
  Vec4 b = inv * Vec4(nx, ny, 1.f, 1.f);
  const Vec3 nearPoint = Vec3(a) / a.w, farPoint = Vec3(b) / b.w;
  Vec3 dir = farPoint - nearPoint;
  const float len = glm::length(dir);
  return {nearPoint, len > 0 ? dir / len : transform().forward()};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, Vec2 screen) const {
  const Rect r = pixelRect(screen);
  const float w = r.width > 0 ? r.width : 1, h = r.height > 0 ? r.height : 1;
  const Vec4 clip = viewProjection(w / h) * Vec4(world, 1.f);
  const float cw = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const Vec3 ndc = Vec3(clip) / cw;
  const float dist = glm::dot(world - transform().position(), transform().forward());
  return {r.x + (ndc.x + 1.f) * 0.5f * w, r.y + (1.f - ndc.y) * 0.5f * h, dist};
}

Vec3 Camera::screenToWorldPoint(const Vec3& s, Vec2 screen) const {
  const Ray ray = screenPointToRay({s.x, s.y}, screen);
  // Walk along the ray until the point is `s.z` in front of the camera.
  const Vec3 fwd = transform().forward();
  const float along = glm::dot(ray.direction, fwd);
  const float startDepth = glm::dot(ray.origin - transform().position(), fwd);
  if (std::abs(along) < 1e-9f) return ray.origin;
  return ray.pointAt((s.z - startDepth) / along);
}

}  // namespace rh
