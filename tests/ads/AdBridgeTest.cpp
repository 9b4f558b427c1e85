// The advertising bridge against a scripted service: which channel is asked,
// and what a completed, skipped or failed video pays.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdService.h"
#include "ads/AdServiceManager.h"
#include "ads/CallAds.h"
#include "core/CoinBalance.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "platform/engine/Log.h"
#include "platform/engine/System.h"
#include "platform/engine/World.h"

namespace {

using Result = AdService::ShowResult;

// A service whose readiness the test sets, and whose adverts end when the test says.
class ScriptedService final : public rh::System, public AdService {
 public:
  // Readiness starts false on both channels, so a test that sets no flag sees a service with
  // nothing to offer.
  bool primaryInterstitial = false, primaryRewarded = false;
  bool fallbackInterstitial = false, fallbackRewarded = false;
  // Each video or interstitial show call appends its channel here, so tests can check which
  // channel was asked and in what order.
  std::vector<std::string> shown;
  bool banner = false;

  const char* systemName() const override { return "scripted ads"; }
  bool isInitialized() const override { return initialized; }
  void initialize() override { initialized = true; }
  void initializeFallback(const std::string& id) override { gameId = id; }
  void showBannerTop() override { banner = true; }
  void hideBanner() override { banner = false; }
  bool isBannerShown() const override { return banner; }
  bool isInterstitialReady() const override { return primaryInterstitial; }
  // Showing leaves the readiness flag as it was, so one flag set by a test serves several
  // requests.
  void showInterstitial() override { shown.push_back("interstitial"); }
  bool isRewardedReady() const override { return primaryRewarded; }
  void showRewarded() override { shown.push_back("rewarded"); }
  bool isFallbackInterstitialReady() const override { return fallbackInterstitial; }
  void showFallbackInterstitial() override { shown.push_back("fallback interstitial"); }
  bool isFallbackRewardedReady() const override { return fallbackRewarded; }

  // The main channel's video was watched to the end.
  void complete() { raise(Event::RewardedCompleted, "scripted", "rewarded"); }
  void closeInterstitial() { raise(Event::InterstitialClosed, "scripted", "interstitial"); }
  // Hands the outcome to the callback kept by showFallbackRewarded and then drops it, so a further
  // call without a new show does nothing.
  void endFallback(Result r) {
    if (pending) (*pending)(r);
    pending.reset();
  }

  bool initialized = false;
  std::string gameId;
  std::optional<Callback> pending;

 protected:
  // Keeps the callback instead of running it: the video stays open until endFallback supplies a
  // result.
  void showFallbackRewarded(Callback onResult) override {
    shown.push_back("fallback rewarded");
    pending = std::move(onResult);
  }
};

// Puts the scripted service into the world before the bridge component is created, then lets both
// run in until the banner is up. Tests drive the bridge through ads and play the service's part
// through service.
class Bridge : public testing::Test {
 protected:
  void SetUp() override {
    // The selected train decides whose counter an unlock video lowers; 1 matches the
    // VideoCountTrain1 key that videosLeft() reads.
    GlobalVariables::i_CurrentTrainSelected = 1;
    service = &world.addSystem(std::make_unique<ScriptedService>());
    world.createObject("GameManager").addComponent<GameManager>();
    ads = &world.createObject("AdServiceManager").addComponent<AdServiceManager>();
    world.tick(0.05f);
    world.tick(0.1f);  // the opening banner
  }
  // The selection is a global that outlives the world, so it is put back for the next test.
  void TearDown() override { GlobalVariables::i_CurrentTrainSelected = 0; }
  // Reads the balance out of the world's preferences anew on each call, so it reflects payments
  // made since the last one.
  int coins() { return CoinBalance(world.prefs()).balance(); }
  int videosLeft() { return world.prefs().getInt("VideoCountTrain1"); }

  rh::World world;
  ScriptedService* service = nullptr;
  AdServiceManager* ads = nullptr;
};

TEST_F(Bridge, StartsTheServiceAndShowsTheTopBanner) {
  EXPECT_TRUE(service->initialized);
  EXPECT_EQ(service->gameId, "railhead-house");
  EXPECT_TRUE(service->banner);
  // A second listener would mean that one completed video is handled twice.
  EXPECT_EQ(service->listenerCount(AdService::Event::RewardedCompleted), 1u);
  ads->HideBannerAds();
  EXPECT_FALSE(service->banner);
}

TEST_F(Bridge, ACompletedVideoPaysItsRewardOnce) {
  struct Case {
    const char* name;
    RewardType type;
    int coins;  // after the video, from 2500
    int videosLeft;  // train 1's counter, from 5
  };
  // Coins adds 500 (2500 to 3000) and leaves the counter; Unlock takes one from the counter (5 to
  // 4) and leaves the coins; WatchToResume touches neither.
  for (const Case& c : {Case{"coins", RewardType::Coins, 3000, 5}, Case{"unlock", RewardType::Unlock, 2500, 4},
                        Case{"no reward", RewardType::WatchToResume, 2500, 5}}) {
    SCOPED_TRACE(c.name);
    // The cases share one world, so coins and counter are set again for each and none inherits the
    // payment before it.
    world.prefs().setInt("sTotalCoinsAvaliable", 2500);
    world.prefs().setInt("VideoCountTrain1", 5);
    service->primaryRewarded = true;
    ads->ShowRewardedVideo(c.type);
    EXPECT_EQ(service->shown.back(), "rewarded");
    service->complete();
    EXPECT_EQ(coins(), c.coins);
    EXPECT_EQ(videosLeft(), c.videosLeft);
    // With the request back at None, the repeated completion below has nothing to pay.
    EXPECT_EQ(ads->currentRewardType, RewardType::None);
    // A second completion without a new request pays nothing.
    service->complete();
    EXPECT_EQ(coins(), c.coins);
    EXPECT_EQ(videosLeft(), c.videosLeft);
  }
}

TEST_F(Bridge, TheFallbackVideoPaysOnlyWhenFinished) {
  struct Case {
    Result result;
    int coins;
  };
  for (const Case& c : {Case{Result::Finished, 3000}, Case{Result::Skipped, 2500}, Case{Result::Failed, 2500}}) {
    SCOPED_TRACE(static_cast<int>(c.result));
    world.prefs().setInt("sTotalCoinsAvaliable", 2500);
    // The main channel has to be unready, or the bridge would not turn to the fallback.
    service->primaryRewarded = false;
    service->fallbackRewarded = true;
    ads->ShowRewardedVideo(RewardType::Coins);
    ASSERT_EQ(service->shown.back(), "fallback rewarded");
    service->endFallback(c.result);
    EXPECT_EQ(coins(), c.coins);
  }
}

TEST_F(Bridge, WithNothingReadyNothingShowsAndTheRequestWaits) {
  rh::LogCapture log;
  ads->ShowRewardedVideo(RewardType::Coins);
  ads->ShowInterstitialAds();
  ads->ShowInterstitialsOnLoading();
  EXPECT_TRUE(service->shown.empty());
  EXPECT_EQ(ads->currentRewardType, RewardType::Coins);
  // Three calls give three lines: two from the rewarded request, one from the interstitial, and
  // none from the loading variant, which stays silent when it has nothing to show.
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Show Rewarded ad", "Reward Type Coins", "Show Interstitial ad"}));
  // This test stores no coins, so 2500 is the balance a fresh world reports.
  EXPECT_EQ(coins(), 2500);
}

TEST_F(Bridge, InterstitialsTakeTheMainChannelThenTheFallback) {
  service->fallbackInterstitial = true;
  ads->ShowInterstitialsOnLoading();  // the main channel only
  EXPECT_TRUE(service->shown.empty());
  ads->ShowInterstitialAds();
  service->primaryInterstitial = true;
  ads->ShowInterstitialAds();
  ads->ShowInterstitialsOnLoading();
  // The first loading call adds nothing although the fallback is ready. Once the main channel is
  // ready too, it is preferred, so both later calls add "interstitial".
  EXPECT_EQ(service->shown, (std::vector<std::string>{"fallback interstitial", "interstitial", "interstitial"}));
  rh::LogCapture log;
  service->closeInterstitial();
  EXPECT_TRUE(log.contains("Interstitial ad has been closed."));
}

TEST_F(Bridge, ButtonsAskForTheirVideoAndACopyStandsDown) {
  service->primaryRewarded = true;
  auto& buttons = world.createObject("Buttons").addComponent<CallAds>();
  buttons.CallUnlockTrains();
  EXPECT_EQ(ads->currentRewardType, RewardType::Unlock);
  // This second request comes before the first video has ended and replaces its type, so the
  // completion at the end of the test pays coins, 2500 + 500, and not an unlock.
  buttons.CallRewardedAds();
  EXPECT_EQ(ads->currentRewardType, RewardType::Coins);
  // A later scene's own copy removes itself; the first one keeps its subscription.
  world.createObject("AdServiceManager").addComponent<AdServiceManager>();
  // The tick lets the copy start and remove itself before the count is taken.
  world.tick(0.02f);
  EXPECT_EQ(world.findObjectsOfType<AdServiceManager>().size(), 1u);
  EXPECT_EQ(AdServiceManager::Instance(), ads);
  service->complete();
  EXPECT_EQ(coins(), 3000);
}

}  // namespace
