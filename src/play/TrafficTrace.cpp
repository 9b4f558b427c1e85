/*
 * Registers named readers that work out their values from the current world whenever they are
 * called, so nothing is cached between reads. The readers go through addWorld, which deals with
 * there being no world.
 */
#include "play/TrafficTrace.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/anim/CharacterAnimator.h"
#include "platform/anim/WaypointMover.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Variables.h"
#include "platform/engine/World.h"
#include "train/AIWayPointMovement.h"

namespace {

template <class Fn>
void addWorld(const char* name, Fn read) {
  // The reader is captured by copy because it runs long after registration returns. With no
  // current world the value is a null JSON value.
  rh::Variables::global().add(name, [read] {
    const rh::World* w = rh::World::current();
    return w ? read(*w) : nlohmann::json();
  });
}

}  // namespace

void registerTrafficVariables() {
  addWorld("BarrierArms", [](const rh::World& w) {
    nlohmann::json arms = nlohmann::json::array();
    const rh::GameObject* barriers = w.find("Barriers");
    if (!barriers) return arms;
    for (const rh::Transform* arm : barriers->transform().children()) {
      // Rounding comes first, then the shift into 0 to 359: -50 becomes 310, while -0.3 rounds to
      // zero and reads 0, not 359.7.
      const float x = rh::eulerFromQuat(arm->rotation()).x;
      // Raised reads as 310, down as 0.
      arms.push_back(std::fmod(std::round(x) + 360.f, 360.f));
    }
    return arms;
  });
  auto cars = [](const rh::World& w, bool moving) {
    int n = 0;
    for (const rh::WaypointMover* m : w.findObjectsOfType<rh::WaypointMover>()) {
      // Matches names that begin with "Car"; other movers share the type.
      if (m->gameObject().name().rfind("Car", 0) != 0) continue;
      // Waiting means stopped, heading for the last point and within 1 cm of it. A car stopped
      // elsewhere counts as neither moving nor waiting.
      const bool there = !m->moving() && m->target() + 1 >= m->points.size() &&
                         glm::length(m->transform().position() - m->points.back()) < 0.01f;
      n += moving ? m->moving() : there;
    }
    return nlohmann::json(n);
  };
  addWorld("CarsMoving", [cars](const rh::World& w) { return cars(w, true); });
  addWorld("CarsWaiting", [cars](const rh::World& w) { return cars(w, false); });
  addWorld("WalkersMoving", [](const rh::World& w) {
    int n = 0;
    for (const rh::WaypointMover* m : w.findObjectsOfType<rh::WaypointMover>())
      n += m->moving() && m->gameObject().name().rfind("Walker", 0) == 0;
    return nlohmann::json(n);
  });
  addWorld("OtherTrains", [](const rh::World& w) {
    nlohmann::json trains = nlohmann::json::array();
    for (const AIWayPointMovement* t : w.findObjectsOfType<AIWayPointMovement>()) {
      const rh::GameObject* last = t->_WayPoints.empty() ? nullptr : t->_WayPoints.back().get();
      // A train without waypoints reports -1 as both its last index and its distance left;
      // otherwise the distance is rounded to centimetres.
      const float left = last ? glm::length(last->transform().position() - t->transform().position()) : -1.f;
      trains.push_back({t->waypointID, static_cast<int>(t->_WayPoints.size()) - 1, t->mb_IsStart, std::round(left * 100) / 100});
    }
    return trains;
  });
}
