#pragma once
// What kind of place a trigger volume along the track is (a speed-limit
// board, a horn zone, a switch offer, a station platform, a signal, a camera
// spot, a weather change, a traffic start), with the few figures some kinds
// carry. The engine's TrainCollisionHandler reads it on entry and exit and
// calls the part of the game that owns the kind.
//
// A switch offer is a small sphere, not the box the level gives it: when the
// scene starts a DirectionChangeEnable volume's box is switched off and a
// sphere of radius 1.5 put in its place.
#include "core/Enumerations.h"
#include "platform/engine/Component.h"

class TriggerPropertiesForTrain : public rh::Component {
  RH_COMPONENT(TriggerPropertiesForTrain)
 public:
  static constexpr float kSwitchOfferRadius = 1.5f;

  eTRIGGER_STATE mTriggerState = eTRIGGER_STATE::None;
  // SpeedLimiter: the new limit, in read-out units.
  int SpeedLimit = 0;
  // DirectionChangeEnable and DirectionChangeDisable: the switch's side; the
  // switch indicator shows it.
  eDIRECTION_TO_CHANGE mDirection = eDIRECTION_TO_CHANGE::None;
  // DirectionChangeEnable: when set, mFakeDirection is offered instead of the
  // side the indicator shows.
  bool mb_IsFakeDirectionAvalaiable = false;
  eDIRECTION_TO_CHANGE mFakeDirection = eDIRECTION_TO_CHANGE::None;

  void onStart() override;
};
