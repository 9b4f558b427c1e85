/*
 * Connects the game to the world's ad service: it starts both channels, shows banners,
 * interstitials and rewarded videos, and pays out the reward. ShowRewardedVideo records what the
 * player is to earn, and a finished video on either channel ends in VideoRewardSuccess, which
 * reads that record and clears it. The service is looked up on every use, and without one the ad
 * calls do nothing.
 */
#include "ads/AdServiceManager.h"

#include "core/CoinBalance.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"

AdServiceManager* AdServiceManager::Instance() { return rh::InstanceOf<AdServiceManager>::get(); }

// Makes these methods callable by name, as the delayed invoke in onStart needs.
void AdServiceManager::registerMethods(rh::Methods<AdServiceManager>& m) {
  m.add("ShowBannerAdsTop", &AdServiceManager::ShowBannerAdsTop);
  m.add("HideBannerAds", &AdServiceManager::HideBannerAds);
  m.add("ShowInterstitialsOnLoading", &AdServiceManager::ShowInterstitialsOnLoading);
  m.add("ShowInterstitialAds", &AdServiceManager::ShowInterstitialAds);
  m.add("VideoRewardSuccess", &AdServiceManager::VideoRewardSuccess);
}

AdService* AdServiceManager::service() const { return AdService::of(world()); }

void AdServiceManager::onCreate() {
  if (AdService* s = service(); s && !s->isInitialized()) s->initialize();
  rh::claimKeepAlive(*this);
  myTransform = &transform();
  world().setKeepScreenAwake(true);
}

void AdServiceManager::onStart() {
  if (AdService* s = service()) s->initializeFallback(gameId);
  if (showBannerOnStart) invoke("ShowBannerAdsTop", 0.1f);
}

// Subscribing replaces an earlier entry for the same event, so enabling again does not lead to
// double rewards.
void AdServiceManager::onEnable() {
  if (AdService* s = service()) {
    s->subscribe(AdService::Event::RewardedCompleted, *this, &AdServiceManager::RewardedAdCompletedHandler);
    s->subscribe(AdService::Event::InterstitialClosed, *this, &AdServiceManager::InterstitialAdCompletedHandler);
  }
}

void AdServiceManager::onDisable() {
  if (AdService* s = service()) {
    s->unsubscribe(AdService::Event::RewardedCompleted, *this);
    s->unsubscribe(AdService::Event::InterstitialClosed, *this);
  }
}

void AdServiceManager::ShowBannerAdsTop() {
  rh::Log::info("Banner Top");
  if (AdService* s = service()) s->showBannerTop();
}

void AdServiceManager::HideBannerAds() {
  if (AdService* s = service()) s->hideBanner();
}

// Unlike ShowInterstitialAds, this tries the main channel only and never the fallback.
void AdServiceManager::ShowInterstitialsOnLoading() {
  if (AdService* s = service(); s && s->isInterstitialReady()) s->showInterstitial();
}

void AdServiceManager::ShowInterstitialAds() {
  rh::Log::info("Show Interstitial ad");
  AdService* s = service();
  if (!s) return;
  if (s->isInterstitialReady())
    s->showInterstitial();
  else if (s->isFallbackInterstitialReady())
    s->showFallbackInterstitial();
}

void AdServiceManager::ShowRewardedVideo(RewardType type) {
  rh::Log::info("Show Rewarded ad");
  // Set before the video is shown, because the completion handlers receive no reward type and rely
  // on this field.
  currentRewardType = type;
  rh::Log::info("Reward Type " + enumName(type));
  AdService* s = service();
  if (!s) return;
  if (s->isRewardedReady())
    s->showRewarded();
  else if (s->isFallbackRewardedReady())
    s->showFallbackRewarded(*this, &AdServiceManager::HandleShowResult);
}

void AdServiceManager::RewardedAdCompletedHandler(const std::string&, const std::string&) {
  rh::Log::info("Rewarded ad has completed. The user should be rewarded now.");
  VideoRewardSuccess();
}

// The fallback reports every ending here, so Failed and Skipped must be filtered out; the main
// channel's event needs no such check.
void AdServiceManager::HandleShowResult(AdService::ShowResult result) {
  if (result == AdService::ShowResult::Finished) VideoRewardSuccess();
}

void AdServiceManager::InterstitialAdCompletedHandler(const std::string&, const std::string&) {
  rh::Log::info("Interstitial ad has been closed.");
}

// Grants the pending reward: Unlock counts a video towards the currently selected train, Coins
// adds kCoinsReward to the saved balance.
void AdServiceManager::VideoRewardSuccess() {
  if (currentRewardType == RewardType::Unlock) {
    if (GameManager* gm = GameManager::Instance())
      gm->CheckVideoCounter(GlobalVariables::i_CurrentTrainSelected, GAME_STATE::TRAIN_SELECTION);
  } else if (currentRewardType == RewardType::Coins) {
    CoinBalance(world().prefs()).add(kCoinsReward);
  }
  // Clearing the type means a second completion without a new request grants nothing.
  currentRewardType = RewardType::None;
}
