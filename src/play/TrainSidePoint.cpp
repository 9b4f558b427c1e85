/*
 * Recomputes its position from a door point of the train on every update, so it follows both the
 * train's movement and its turning.
 */
#include "play/TrainSidePoint.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "train/TrainMovementScript.h"

void TrainSidePoint::onUpdate() { Follow(); }

// With no train, a door index out of range or an empty door entry, the last position is kept.
void TrainSidePoint::Follow() {
  TrainMovementScript* train = TrainMovementScript::Instance();
  if (!train) return;
  const auto& points = left ? train->_LeftSideDoorPoints : train->_RightSideDoorPoints;
  if (door < 0 || static_cast<size_t>(door) >= points.size()) return;
  const rh::GameObject* point = points[static_cast<size_t>(door)].get();
  if (!point) return;
  const rh::Transform& t = point->transform();
  const rh::Vec3 right = t.rotation() * rh::kRight, ahead = t.rotation() * rh::kForward;
  // With the defaults, a left door puts the point 3.5 m along the door point's negative right
  // axis.
  transform().setPosition(t.position() + right * (left ? -out : out) + ahead * along);
}
