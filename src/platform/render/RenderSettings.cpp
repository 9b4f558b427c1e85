/*
 * Computes how much surface colour survives fog at a distance and looks up the current world's
 * settings.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"

namespace rh {

float RenderSettings::fogFactor(float distance) const {
  if (!fog) return 1.f;
  distance = std::max(distance, 0.f);
  switch (fogMode) {
    case FogMode::Linear: {
      const float span = fogEndDistance - fogStartDistance;
      // An empty or reversed range would divide by zero or flip the ramp, so it becomes a hard
      // step at fogEndDistance.
      if (span <= 0) return distance >= fogEndDistance ? 0.f : 1.f;
      return std::clamp((fogEndDistance - distance) / span, 0.f, 1.f);
    }
    case FogMode::Exponential:
      return std::exp(-fogDensity * distance);
    case FogMode::ExponentialSquared: {
      const float d = fogDensity * distance;
      return std::exp(-d * d);
    }
  }
  return 1.f;
}

RenderSettings* RenderSettings::active() {
  World* w = World::current();
  return w ? w->findObjectOfType<RenderSettings>() : nullptr;
}

}  // namespace rh
