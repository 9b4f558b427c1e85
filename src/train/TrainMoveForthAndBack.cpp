/*
 * Moves an object along a list of waypoints, one physics step at a time.
 */
#include "train/TrainMoveForthAndBack.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

void TrainMoveForthAndBack::onStart() {
  if (!_myTransform.get()) _myTransform = &gameObject();
}

void TrainMoveForthAndBack::onCloned(const rh::CloneMap& map) {
  for (auto& w : waypoint) w = map.map(w);
  _myTransform = map.map(_myTransform);
}

void TrainMoveForthAndBack::onFixedUpdate() {
  rh::GameObject* self = _myTransform.get();
  if (!self) return;
  const int count = static_cast<int>(waypoint.size());
  // Past the last point, a looping shuttle spends one step resetting: with 3 points, index 3
  // becomes 0. An empty list always ends here, so it is never indexed.
  if (currentWaypoint >= count || currentWaypoint < 0) {
    if (loop) currentWaypoint = 0;
    return;
  }
  const rh::GameObject* point = waypoint[static_cast<size_t>(currentWaypoint)].get();
  if (!point) return;
  rh::Transform& t = self->transform();
  rh::Vec3 target = point->transform().position();
  // Levelled to the shuttle's height, so neither distance nor facing depends on the waypoint's.
  target.y = t.position().y;
  if (glm::length(target - t.position()) < kReachDistance) {
    t.setPosition(target);
    ++currentWaypoint;
    return;
  }
  if (playerDistance < kTurnDistance) t.lookAt(target);
  t.setPosition(t.position() + t.forward() * (speed * world().time().smoothDeltaTime));
}
