#pragma once
// For buttons of a scene: a rewarded video for coins, or one towards the
// selected train.
#include "platform/engine/Component.h"

class CallAds : public rh::Component {
  RH_COMPONENT(CallAds)
 public:
  static void registerMethods(rh::Methods<CallAds>& m);
  void CallRewardedAds();
  void CallUnlockTrains();
};
