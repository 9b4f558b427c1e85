#pragma once
// The barrier gate of a road crossing, on its HornGateClose volume: armed, the
// first entry of the player's engine swings both arms down across the road
// and the gate is spent until it is armed again.
#include <vector>

#include "core/Enumerations.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class OnTriggerFunctionalities : public rh::Component {
  RH_COMPONENT(OnTriggerFunctionalities)
 public:
  static void registerMethods(rh::Methods<OnTriggerFunctionalities>& m);

  // HornGateClose while armed, None once used.
  eTRIGGER_STATE mTriggerState = eTRIGGER_STATE::HornGateClose;
  // [0] and [1] are the two barrier arms.
  std::vector<rh::ObjectRef> _ArrayOfSceneObjects;

  // Both arms down (x rotation 0) over 1 s.
  void OnHornTriggerEnter();
  void OnTriggered();
  // Armed again, both arms up (x rotation 310) at once.
  void OnHornReset();
  void OnHornResetTrigger() { mTriggerState = eTRIGGER_STATE::HornGateClose; }

  void onCloned(const rh::CloneMap& map) override;

 private:
  void TurnArms(float x, float seconds);
};
