#pragma once
// Moves its object along a list of points at a steady speed, turned to face
// the way it goes, pausing at each point. At the end it stops, starts over,
// or turns back. Stop() halts it where it is; Play() goes on from there.
// Used for anything that strolls or drives on a fixed route.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace rh {

class WaypointMover : public Component {
  RH_COMPONENT(WaypointMover)
 public:
  enum class AtEnd { Stop, Loop, PingPong };

  std::vector<Vec3> points;
  float speed = 1.2f;        // units a second
  float pauseSeconds = 0;    // at each point
  // Degrees a second the heading turns towards the way ahead.
  float turnSpeed = 360;
  AtEnd atEnd = AtEnd::PingPong;
  bool playOnStart = true;

  void onStart() override;
  void onUpdate() override;

  void Play() { moving_ = true; }
  void Stop() { moving_ = false; }
  bool moving() const { return moving_; }
  // The point it is heading for.
  size_t target() const { return target_; }

 private:
  void NextTarget();

  bool moving_ = false;
  size_t target_ = 0;
  int direction_ = 1;
  float waited_ = 0;
};

}  // namespace rh
