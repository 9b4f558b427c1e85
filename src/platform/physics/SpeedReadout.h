#pragma once
// The speed figure shown on a train's speedometer and used for its limits:
// the squared speed in units per second divided by 5, truncated toward zero.
// A read-out of 50 is about 15.8 units/s, 125 is 25 units/s.
#include "platform/engine/Math.h"

namespace rh {

int speedReadout(const Vec3& velocity);
// The speed in units per second at which the read-out reaches `readout`.
float speedForReadout(float readout);

}  // namespace rh
