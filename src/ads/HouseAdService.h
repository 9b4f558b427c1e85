#pragma once
// The game's own advertising service: house adverts for the game's trains,
// served on both channels from inside the game, never over the network.
//
//   banner        a strip at the top of the screen, over the page, until hidden
//   interstitial  a full-screen card (a train turning on a set); the close
//                 button appears after kCloseAfter seconds
//   rewarded      a "video" of kVideoLength seconds (a train's fly-by); it
//                 counts as completed only when watched to the end; "Skip"
//                 ends it at once and pays nothing
//
// Each kind is ready kReloadSeconds after the service starts and after each
// advert of that kind ends (real networks load their next advert too). An
// advert covers the screen and takes the fingers (its canvas is modal) and
// holds the game's time while it shows, but never a scene change: a scene
// loaded beneath it runs at once, and the advert stays until it ends. Its
// timers run in real time.
//
// A service made switched off (a setting, --no-ads) is never ready and shows
// nothing; the game plays on.
#include <memory>
#include <optional>
#include <string>

#include "ads/AdService.h"
#include "platform/engine/Handle.h"
#include "platform/engine/System.h"

namespace rh {
class GameObject;
class Text;
class World;
}  // namespace rh
class HouseAdShowcase;

class HouseAdService final : public rh::System, public AdService {
 public:
  static constexpr float kCloseAfter = 3.f;
  static constexpr float kVideoLength = 5.f;
  static constexpr float kReloadSeconds = 0.5f;
  static inline const std::string kNetwork = "house";

  enum class Showing { Nothing, Interstitial, Rewarded };

  HouseAdService(rh::World& world, bool enabled);
  ~HouseAdService() override;

  // The world's house service, added when it has none.
  static HouseAdService& install(rh::World& world, bool enabled);

  bool enabled() const { return enabled_; }
  Showing showing() const { return showing_; }
  // Real seconds the advert on screen has shown.
  float shownFor() const { return shownFor_; }

  // The advert's buttons ("AdClose", "AdSkip" on screen).
  void close();
  void skip();

  // ---- AdService ----------------------------------------------------------------
  using AdService::showFallbackRewarded;
  bool isInitialized() const override { return initialized_; }
  void initialize() override;
  void initializeFallback(const std::string& gameId) override;
  void showBannerTop() override;
  void hideBanner() override;
  bool isBannerShown() const override { return bannerWanted_; }
  bool isInterstitialReady() const override;
  void showInterstitial() override;
  bool isRewardedReady() const override;
  void showRewarded() override;
  bool isFallbackInterstitialReady() const override;
  void showFallbackInterstitial() override;
  bool isFallbackRewardedReady() const override;

  // ---- System -------------------------------------------------------------------
  const char* systemName() const override { return "ads"; }
  void onAfterUpdate(rh::World& world) override;
  void onSceneLoaded(rh::World& world, const std::string& name) override;

 private:
  void showFallbackRewarded(Callback onResult) override;
  bool ready(double readyAt, bool initialized) const;
  void begin(Showing kind, const char* placement);
  void end(bool completed);
  bool buildScreens();
  void refreshScreens();
  double now() const;

  rh::World& world_;
  bool enabled_;
  bool initialized_ = false;
  bool fallbackInitialized_ = false;
  std::string gameId_;
  double interstitialReadyAt_ = 0, rewardedReadyAt_ = 0;
  bool bannerWanted_ = false;

  Showing showing_ = Showing::Nothing;
  std::string placement_;
  float shownFor_ = 0;
  std::optional<Callback> fallbackResult_;  // set while a fallback video shows
  // The time scale the advert froze, to give back if nobody changed it meanwhile.
  std::optional<float> heldTimeScale_;
  int advertCount_ = 0;

  rh::ObjectRef screens_;  // the layout's root, kept across scenes
  bool screensBroken_ = false;
  std::unique_ptr<HouseAdShowcase> showcase_;
};
