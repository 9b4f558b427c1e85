#pragma once
// Stretches a flat picture so that it covers a chosen part of an orthographic
// camera's view: `ratio` times the camera's orthographic size, high, and as
// wide as the screen's shape makes that. It measures once, at the end of the
// scene's first frame, when the screen and the camera are settled; a later
// change of screen size is not followed.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"

namespace rh {
class Camera;
class MeshRenderer;
}  // namespace rh

class SpriteScaleController : public rh::Component {
  RH_COMPONENT(SpriteScaleController)
 public:
  enum class Stretch { Horizontal = 0, Vertical = 1, Both = 2, SpriteObject = 3 };

  Stretch stretchDirection = Stretch::Both;
  rh::Ref<rh::Camera> _mCamera;
  float ratio = 2;  // 2 covers the view's whole height
  rh::Vec2 offset{0, 0};
  // Taken at start: the picture (its mesh's x and y extent at scale 1) and
  // this object's transform.
  rh::Ref<rh::MeshRenderer> sprite;
  rh::Transform* _thisTransform = nullptr;

  void onStart() override;
  void onCloned(const rh::CloneMap& map) override;
  void AutoSetScale();

 private:
  rh::Sequence scaleAtEndOfFirstFrame();
};
