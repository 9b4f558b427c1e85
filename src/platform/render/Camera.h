#pragma once
// A view into the world: projection, what it draws (culling mask, per-layer
// cull distances) and how it clears. Plain data; the renderer reads it and the
// game and physics use its screen/world conversions without a window.
//
// Screen points are window pixels with the origin at the top-left corner and
// +y pointing down, as the input module reports them.
#include <array>
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ray.h"

namespace rh {

enum class Projection { Perspective, Orthographic };
// Sky: the scene's sky (or the background colour without one); SolidColor:
// the background colour; Depth: keeps what earlier cameras drew, clears depth.
enum class ClearMode { Sky, SolidColor, Depth, Nothing };

class Camera : public Component {
  RH_COMPONENT(Camera)
 public:
  static constexpr int kLayerCount = 32;

  Projection projection = Projection::Perspective;
  float fieldOfView = 60.f;      // vertical, degrees
  float orthographicSize = 5.f;  // half the view's height, world units
  float nearClip = 0.3f;
  float farClip = 1000.f;
  // Objects on layer L farther than layerCullDistances[L] are not drawn; 0
  // means the far plane.
  std::array<float, kLayerCount> layerCullDistances{};
  uint32_t cullingMask = 0xffffffffu;  // bit L: layer L is drawn
  ClearMode clearMode = ClearMode::Sky;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
  float depth = 0;  // cameras draw in increasing depth; the last one is on top
  // The part of the screen drawn into, in fractions of the screen (0,0 = bottom-left).
  Rect viewport{0, 0, 1, 1};

  // The enabled camera tagged "MainCamera" (first found), else null.
  static Camera* main();

  bool drawsLayer(int layer) const { return layer >= 0 && layer < kLayerCount && (cullingMask >> layer) & 1u; }
  // The distance beyond which objects of `layer` are culled.
  float cullDistanceFor(int layer) const;

  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;
  Mat4 viewProjection(float aspect) const { return projectionMatrix(aspect) * viewMatrix(); }

  // The ray from the camera through a screen point (pixels, top-left origin)
  // on a screen of `screenSize` pixels. Orthographic rays are parallel.
  Ray screenPointToRay(Vec2 screenPoint, Vec2 screenSize) const;
  // World point to screen pixels (top-left origin); z is the distance in front
  // of the camera (negative behind it).
  Vec3 worldToScreenPoint(const Vec3& world, Vec2 screenSize) const;
  // Screen pixels plus a distance in front of the camera to a world point.
  Vec3 screenToWorldPoint(const Vec3& screen, Vec2 screenSize) const;

  // The screen area this camera draws into, in pixels (top-left origin).
  Rect pixelRect(Vec2 screenSize) const;
};

}  // namespace rh
