/*
 * Steers one object towards the current entry of its waypoint list, moving it in a straight line
 * by speed times frame time. onStart stores the object to move, onUpdate drives it, and the reset
 * puts it back at the first waypoint and clears mb_IsStart, which has to be set again before it
 * moves.
 */
#include "train/AIWayPointMovement.h"

#include <algorithm>

#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

void AIWayPointMovement::registerMethods(rh::Methods<AIWayPointMovement>& m) {
  m.add("OnRequestToSetInitialPosition", &AIWayPointMovement::OnRequestToSetInitialPosition);
}

void AIWayPointMovement::onStart() { _transform = &gameObject(); }

void AIWayPointMovement::onCloned(const rh::CloneMap& map) {
  for (auto& w : _WayPoints) w = map.map(w);
  _transform = map.map(_transform);
}

void AIWayPointMovement::onUpdate() {
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay || !mb_IsStart || _WayPoints.empty()) return;
  rh::GameObject* self = _transform.get();
  if (!self) return;
  rh::Transform& t = self->transform();
  const int last = static_cast<int>(_WayPoints.size()) - 1;
  // waypointID is a public field, so it is brought into range before it indexes the list.
  waypointID = std::clamp(waypointID, 0, last);
  const rh::GameObject* point = _WayPoints[static_cast<size_t>(waypointID)].get();
  if (!point) return;
  // At most one waypoint is passed per frame, and the last is never passed.
  if (glm::length(point->transform().position() - t.position()) <= _fWayPointRadius && waypointID < last) {
    ++waypointID;
    point = _WayPoints[static_cast<size_t>(waypointID)].get();
    if (!point) return;
  }
  const rh::Vec3 target = point->transform().position();
  const rh::Vec3 to = target - t.position();
  const float distance = glm::length(to);
  const float step = mf_Speed * world().time().deltaTime;
  // The step is cut to the distance left, so the train lands on the point: a step of 0.5 with 0.2
  // to go moves 0.2. The guard keeps the division away from zero.
  if (distance > 1e-5f) t.setPosition(t.position() + to * (std::min(step, distance) / distance));
  if (mb_IsOrientToPath && distance > 1e-3f) t.lookAt(target);
}

void AIWayPointMovement::OnRequestToSetInitialPosition() {
  waypointID = 0;
  mb_IsStart = false;
  if (_WayPoints.empty()) return;
  const rh::GameObject* first = _WayPoints.front().get();
  // The request can come before onStart has filled _transform.
  rh::GameObject* self = _transform.get() ? _transform.get() : &gameObject();
  if (first) self->transform().setPosition(first->transform().position());
}
