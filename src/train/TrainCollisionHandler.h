#pragma once
// The player train's dispatcher of the track's trigger volumes. For now it
// carries what the train motion needs for a station stop: whether the engine
// stands inside a station-stop volume, and that volume, so it can be switched
// off once the train has stopped in it.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/physics/Collider.h"

class TrainCollisionHandler : public rh::Component {
  RH_COMPONENT(TrainCollisionHandler)
 public:
  // Only the instance on the engine dispatches trigger volumes.
  bool IsEngine = false;
  // True while the engine is inside a station-stop volume.
  bool mb_IsStationTriggered = false;
  // The station-stop volume the engine is inside, or none.
  rh::Ref<rh::Collider> _cCollider;

  // Switches the recorded station-stop volume off.
  void DisableCollider();

  void onCloned(const rh::CloneMap& map) override;
};
