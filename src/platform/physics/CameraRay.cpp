/*
 * Turns a pixel into an offset in the camera's frame, then rotates it into a world ray of unit
 * direction.
 */
#include "platform/physics/CameraRay.h"

#include <algorithm>
#include <cmath>

namespace rh {

Ray screenPointToRay(const CameraView& camera, Vec2 screenPoint, Vec2 screenSize) {
  // At least one pixel, so an empty view cannot divide by zero.
  const float w = std::max(screenSize.x, 1.f);
  const float h = std::max(screenSize.y, 1.f);
  // Normalised device coordinates: -1..1, +y up.
  const float nx = 2.f * screenPoint.x / w - 1.f;
  // Pixel y grows downwards, hence the flip: y = 150 of 600 gives 0.5.
  const float ny = 1.f - 2.f * screenPoint.y / h;
  Ray ray;
  if (camera.orthographic) {
    const float halfH = camera.orthographicSize;
    const Vec3 local(nx * halfH * camera.aspect, ny * halfH, camera.nearClip);
    ray.origin = camera.position + camera.rotation * local;
    ray.direction = glm::normalize(camera.rotation * kForward);
    return ray;
  }
  const float t = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  // At depth 1 the view's half height is t, so scaling by nearClip lands on the near plane.
  const Vec3 local(nx * t * camera.aspect, ny * t, 1.f);
  ray.origin = camera.position + camera.rotation * (local * camera.nearClip);
  ray.direction = glm::normalize(camera.rotation * local);
  return ray;
}

}  // namespace rh
