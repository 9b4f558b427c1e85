#pragma once
// A shuttle that runs round its waypoints at its own height: each physics
// step it drives forward along its facing, turning to face the next point
// while the player is near (playerDistance below 15), and takes the next
// point once within 1 unit of it; after the last it starts again at the
// first when it loops, else it stands.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class TrainMoveForthAndBack : public rh::Component {
  RH_COMPONENT(TrainMoveForthAndBack)
 public:
  static constexpr float kTurnDistance = 15;
  static constexpr float kReachDistance = 1;

  std::vector<rh::ObjectRef> waypoint;
  float speed = 5;
  int currentWaypoint = 0;
  bool loop = true;
  rh::ObjectRef _myTransform;
  // How far the player is; whoever places the shuttle keeps it up to date.
  float playerDistance = 0;

  void onStart() override;
  void onFixedUpdate() override;
  void onCloned(const rh::CloneMap& map) override;

  bool IsPlayerInRegion(float rArea) const { return playerDistance < rArea; }
};
