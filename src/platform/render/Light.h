#pragma once
// A light: the directional sun or a lamp (point or spot) with a range.
// Switching a lamp on and off is enabling and disabling this component.
// The sun shines along its object's forward axis.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace rh {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
  RH_COMPONENT(Light)
 public:
  LightType type = LightType::Point;
  Color color{1, 1, 1, 1};
  float intensity = 1.f;
  float range = 10.f;      // point and spot: no light beyond this distance
  float spotAngle = 30.f;  // spot: full cone angle, degrees
  uint32_t cullingMask = 0xffffffffu;

  // The light's colour times its intensity.
  Vec3 radiance() const { return Vec3(color.r, color.g, color.b) * intensity; }
  // How much of a lamp's light reaches a point `distance` away (1 at the
  // lamp, 0 at its range and beyond); always 1 for the sun.
  float attenuation(float distance) const;
};

}  // namespace rh
