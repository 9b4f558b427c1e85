#pragma once
// Another train that drives itself along a row of waypoints: once started,
// and only while the level is being driven, it heads straight for its
// current waypoint at mf_Speed, takes the next one once within
// _fWayPointRadius of it, and stops at the last. Its collider carries the
// tag "Obstacle": running into it ends the level.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class AIWayPointMovement : public rh::Component {
  RH_COMPONENT(AIWayPointMovement)
 public:
  static void registerMethods(rh::Methods<AIWayPointMovement>& m);

  bool mb_IsStart = false;
  bool mb_IsOrientToPath = true;
  std::vector<rh::ObjectRef> _WayPoints;
  float mf_Speed = 2;  // units per second
  float _fWayPointRadius = 1;
  int waypointID = 0;
  rh::ObjectRef _transform;

  void onStart() override;
  void onUpdate() override;
  void onCloned(const rh::CloneMap& map) override;

  // Back to the first waypoint, waiting to be started.
  void OnRequestToSetInitialPosition();
};
