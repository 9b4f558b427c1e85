/*
 * Scales a mesh to the camera's view once. Starting fetches the renderer and transform, then a
 * sequence waits for the end of the frame and calls AutoSetScale, which divides the wanted size by
 * the mesh's own extent. With no camera, renderer or transform the scale is left alone.
 */
#include "presentation/SpriteScaleController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/ScaleController.h"

void SpriteScaleController::onCloned(const rh::CloneMap& map) {
  _mCamera = map.map(_mCamera);
  // Taken again from the copy when it starts.
  sprite = {};
  // Null makes AutoSetScale return early until onStart has run on the copy.
  _thisTransform = nullptr;
}

void SpriteScaleController::onStart() {
  _thisTransform = &transform();
  sprite = getComponent<rh::MeshRenderer>();
  startSequence(scaleAtEndOfFirstFrame());
}

rh::Sequence SpriteScaleController::scaleAtEndOfFirstFrame() {
  co_await rh::endOfFrame();
  AutoSetScale();
}

void SpriteScaleController::AutoSetScale() {
  rh::Camera* camera = _mCamera.get();
  rh::MeshRenderer* picture = sprite.get();
  if (!camera || !picture || !_thisTransform) return;
  const rh::Bounds& b = picture->localBounds();
  const float bx = b.max.x - b.min.x, by = b.max.y - b.min.y;
  // A picture with no width or height cannot be stretched to anything.
  if (b.empty || bx <= 0 || by <= 0) return;
  const rh::Vec2 screen = ScaleController::screen();
  const float s = camera->orthographicSize * ratio;
  // With size 5 and ratio 2, s is 10; a 1600 x 800 screen makes the width 20, so a mesh 4 wide
  // gets 5, plus the offset.
  const float x = offset.x + s / screen.y * screen.x / bx;
  const float y = offset.y + s / by;
  rh::Vec3 scale = _thisTransform->localScale();
  switch (stretchDirection) {
    case Stretch::Horizontal: scale.x = x; break;
    case Stretch::Vertical: scale.y = y; break;
    case Stretch::Both: scale.x = x; scale.y = y; break;
    // The width's factor goes on both axes, which keeps the picture's proportions but lets its
    // height differ from s.
    case Stretch::SpriteObject: scale.x = scale.y = x; break;
  }
  _thisTransform->setLocalScale(scale);
}
