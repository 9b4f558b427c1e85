/*
 * Walks the object towards one target point at a time, turning its heading at a limited rate as it
 * goes. Arriving sets the pause and picks the next target, and the pause is counted down at the
 * start of later updates.
 */
#include "platform/anim/WaypointMover.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace rh {

void WaypointMover::onStart() {
  if (playOnStart) moving_ = true;
}

void WaypointMover::onUpdate() {
  if (!moving_ || points.empty()) return;
  float dt = world().time().deltaTime;
  if (waited_ > 0) {
    waited_ -= dt;
    if (waited_ > 0) return;
    // Time left over from the pause goes into moving: 0.05 s to wait in a 0.08 s frame leaves 0.03
    // s of travel.
    dt = -waited_;
    waited_ = 0;
  }
  Transform& t = transform();
  Vec3 at = t.position();
  const Vec3 goal = points[target_];
  Vec3 to = goal - at;
  const float left = glm::length(to);
  const float travel = speed * dt;
  if (left > 1e-4f) {
    const Vec3 ahead = to / left;
    const float wanted = glm::degrees(std::atan2(ahead.x, ahead.z));
    const float heading = eulerFromQuat(t.rotation()).y;
    // The signed difference is limited both ways: 360 degrees a second over 0.02 s allows 7.2
    // degrees.
    const float turn = std::clamp(deltaAngle(heading, wanted), -turnSpeed * dt, turnSpeed * dt);
    t.setRotation(quatFromEuler({0, heading + turn, 0}));
  }
  if (travel < left) {
    t.setPosition(at + to * (travel / left));
    return;
  }
  t.setPosition(goal);
  waited_ = pauseSeconds;
  NextTarget();
}

void WaypointMover::NextTarget() {
  const size_t n = points.size();
  if (n < 2) {
    moving_ = false;
    return;
  }
  const bool atLast = direction_ > 0 ? target_ + 1 >= n : target_ == 0;
  if (!atLast) {
    target_ = static_cast<size_t>(static_cast<int>(target_) + direction_);
    return;
  }
  switch (atEnd) {
    case AtEnd::Stop: moving_ = false; break;
    case AtEnd::Loop: target_ = direction_ > 0 ? 0 : n - 1; break;
    case AtEnd::PingPong:
      direction_ = -direction_;
      // Steps off the end just reached: with four points, target 3 is followed by 2. At least two
      // points are certain here.
      target_ = static_cast<size_t>(static_cast<int>(target_) + direction_);
      break;
  }
}

}  // namespace rh
