#pragma once
// The game's one bridge to the advertising service: it starts the service,
// asks for banners, interstitials and rewarded videos at the game's request
// points, and pays the reward of a completed video: 500 coins, or one video
// counted towards unlocking the selected train. The first one created lives
// across scene changes; a later copy destroys itself.
//
// A video's reward is paid at most once per request: the payment resets
// currentRewardType to None, so a second completion without a new request
// pays nothing. With no service, or none ready, nothing shows and nothing is
// paid.
#include <string>

#include "ads/AdService.h"
#include "core/Enumerations.h"
#include "platform/engine/Component.h"

class AdServiceManager : public rh::Component {
  RH_COMPONENT(AdServiceManager)
 public:
  static constexpr int kCoinsReward = 500;

  static AdServiceManager* Instance();
  static void registerMethods(rh::Methods<AdServiceManager>& m);

  std::string gameId = "railhead-house";
  rh::Transform* myTransform = nullptr;
  RewardType currentRewardType = RewardType::None;
  // The banner asked for 0.1 s after the first scene starts.
  bool showBannerOnStart = true;

  void onCreate() override;
  void onStart() override;
  void onEnable() override;
  void onDisable() override;

  void ShowBannerAdsTop();
  void HideBannerAds();
  void ShowInterstitialsOnLoading();
  void ShowInterstitialAds();
  void ShowRewardedVideo(RewardType type);

  // The service's completion callbacks.
  void RewardedAdCompletedHandler(const std::string& network, const std::string& location);
  void HandleShowResult(AdService::ShowResult result);
  void InterstitialAdCompletedHandler(const std::string& network, const std::string& location);
  void VideoRewardSuccess();

 private:
  AdService* service() const;
};
