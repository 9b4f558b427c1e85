#pragma once
// The ray from a camera through a point of the screen, for picking objects
// with the pointer. Independent of any renderer: the camera passes its pose
// and projection.
#include "platform/engine/Math.h"
#include "platform/physics/RaycastHit.h"

namespace rh {

struct CameraView {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};     // looks along its forward axis (+Z)
  float fieldOfView = 60;        // vertical, degrees (perspective)
  float aspect = 16.f / 9.f;     // width / height of the view
  float nearClip = 0.3f;         // the ray starts on the near plane
  bool orthographic = false;
  float orthographicSize = 5;    // half the view's height in world units (orthographic)
};

// `screenPoint` in pixels with the origin at the top left of a view of
// `screenSize` pixels.
Ray screenPointToRay(const CameraView& camera, Vec2 screenPoint, Vec2 screenSize);

}  // namespace rh
