#include "platform/render/Light.h"

namespace rh {

float Light::attenuation(float distance) const {
  if (type == LightType::Directional) return 1.f;
  if (range <= 0 || distance >= range) return 0.f;
  // Smooth to zero at the range, so a lamp's pool of light has no hard rim.
  const float x = distance / range;
  const float edge = 1.f - x * x;
  return edge * edge / (1.f + 25.f * x * x);
}

}  // namespace rh
