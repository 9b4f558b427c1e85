/*
 * Forwards calls made by registered method name to the advert bridge, and does nothing in a run
 * that has no bridge.
 */
#include "ads/CallAds.h"

#include "ads/AdServiceManager.h"

void CallAds::registerMethods(rh::Methods<CallAds>& m) {
  m.add("CallRewardedAds", &CallAds::CallRewardedAds);
  m.add("CallUnlockTrains", &CallAds::CallUnlockTrains);
}

void CallAds::CallRewardedAds() {
  if (AdServiceManager* ads = AdServiceManager::Instance()) ads->ShowRewardedVideo(RewardType::Coins);
}

void CallAds::CallUnlockTrains() {
  if (AdServiceManager* ads = AdServiceManager::Instance()) ads->ShowRewardedVideo(RewardType::Unlock);
}
