/*
 * Converts between a velocity and the speedometer figure, in both directions.
 */
#include "platform/physics/SpeedReadout.h"

#include <cmath>
#include <limits>

namespace rh {

int speedReadout(const Vec3& velocity) {
  const double squared = static_cast<double>(velocity.x) * velocity.x + static_cast<double>(velocity.y) * velocity.y +
                         static_cast<double>(velocity.z) * velocity.z;
  const double r = squared / 5.0;
  // Casting NaN or an out-of-range double to int is undefined, so both are settled before the
  // cast.
  if (std::isnan(r)) return 0;
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

float speedForReadout(float readout) { return readout > 0 ? std::sqrt(readout * 5.f) : 0.f; }

}  // namespace rh
