#include "play/RaceRival.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "play/RaceLane.h"

namespace {

float metresPerSecond(float readout) { return std::sqrt(std::max(0.f, readout) * 5.f); }

// Metres before a lower limit's sign by which it is down to it.
constexpr float kLimitLead = 20;
// Where it aims to come to rest, metres short of the stop point.
constexpr float kStopReached = 1.5f;
constexpr float kCrawl = 2.5f;
// What a hand-driven one slows by rolling free, m/s^2.
constexpr float kRollingDrag = 0.03f;

}  // namespace

int RaceRival::limitAt(float where) const {
  int limit = level && !level->speedLimits.empty() ? level->speedLimits.front().limit : 40;
  if (level)
    for (const SpeedLimitPlace& s : level->speedLimits)
      if (s.at <= where) limit = s.limit;
  return limit;
}

float RaceRival::targetSpeed() const {
  const int limit = limitAt(at);
  float target = metresPerSecond(static_cast<float>(limit - limitMargin));
  auto keep = [&](float where, float v) {
    const float d = std::max(0.f, where - at);
    target = std::min(target, std::sqrt(v * v + 2 * planBrake * d));
  };
  for (const SpeedLimitPlace& s : level->speedLimits)
    if (s.at > at && s.limit < limit) keep(s.at - kLimitLead, metresPerSecond(static_cast<float>(s.limit - limitMargin)));
  if (static_cast<size_t>(nextStop) < level->stations.size()) {
    const float stop = level->stations[static_cast<size_t>(nextStop)].stopAt;
    const float d = stop - at;
    if (d <= kStopReached) return 0;
    keep(stop, 0);
    target = std::max(target, std::min(kCrawl, std::sqrt(2 * planBrake * d)));
  }
  keep(level->track.length() - 15.f, 0);
  return target;
}

void RaceRival::onUpdate() {
  if (!level || !running_) return;
  const float dt = unscaledTime ? world().time().unscaledDeltaTime : world().time().deltaTime;
  if (dt <= 0) return;
  if (standing_ > 0) {
    standing_ -= dt;
    return;
  }
  if (humanDriven) {
    driveByHand(dt);
    return;
  }
  // A station it is told to run through is dropped from its plan.
  while (nextStop == skipStop) ++nextStop;
  // Stopped at the last station: its race is run.
  if (static_cast<size_t>(nextStop) >= level->stations.size()) return;
  const float target = targetSpeed();
  if (target <= 0 && speed < 0.3f) {
    speed = 0;
    lever = brakeApplied = 0;
    // At the platform: the doors, the dwell, and on to the next.
    if (static_cast<size_t>(++nextStop) < level->stations.size()) standing_ = dwell;
    return;
  }
  lever = speed < target - 0.2f ? 1.f : 0.f;
  brakeApplied = speed > target + 0.3f ? 1.f : 0.f;
  speed += (lever * acceleration - brakeApplied * brake) * dt;
  if (lever == 0 && brakeApplied == 0) speed = std::min(speed, target);
  speed = std::max(0.f, speed);
  at = std::min(at + speed * dt, level->track.length());
  place();
}

void RaceRival::driveByHand(float dt) {
  const float length = level->track.length();
  // Rolling on with neither lever nor brake, it slows a little.
  const float drag = lever <= 0 && brakeApplied <= 0 ? kRollingDrag : 0.f;
  speed += (std::clamp(lever, 0.f, 1.f) * acceleration - std::clamp(brakeApplied, 0.f, 1.f) * brake - drag) * dt;
  speed = std::max(0.f, speed);
  at += speed * dt;
  // The buffer at the line's end.
  if (at >= length) at = length, speed = 0;
  if (static_cast<size_t>(nextStop) < level->stations.size()) {
    const StationPlace& s = level->stations[static_cast<size_t>(nextStop)];
    if (speed < RaceLane::kStanding && std::abs(at - s.stopAt) <= s.length / 2) {
      // At the platform: the doors, the dwell, and on to the next.
      speed = 0;
      if (static_cast<size_t>(++nextStop) < level->stations.size()) standing_ = dwell;
    } else if (at > s.stopAt + s.length / 2) {
      ++nextStop;  // run past
    }
  }
  place();
}

void RaceRival::place() {
  if (!level) return;
  if (mainLine) {
    const rh::RailPoint p = level->track.pointAt(at);
    gameObject().transform().setPositionAndRotation(p.position + origin, rh::lookRotation(p.tangent, rh::kUp));
    return;
  }
  if (line >= level->sideTracks.size()) return;
  const rh::RailPoint p = level->sideTrackPoint(level->sideTracks[line], at);
  gameObject().transform().setPositionAndRotation(p.position + origin, rh::lookRotation(p.tangent, rh::kUp));
}
