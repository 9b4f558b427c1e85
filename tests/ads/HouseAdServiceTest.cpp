// The game's own advert service: when it is ready, what it shows, how a video
// ends, and that it never holds up the game or a scene change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/HouseAdService.h"
#include "frontend/TrainPictures.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace {

using Showing = HouseAdService::Showing;

// Hears the main channel's events.
class Listener final : public rh::Component {
  RH_COMPONENT(Listener)
 public:
  void Completed(const std::string& network, const std::string&) { heard.push_back("completed by " + network); }
  void Closed(const std::string&, const std::string&) { heard.push_back("closed"); }
  // Records the result's number. In the fallback test 2 is a video watched to its end, 1 a skipped
  // one and 0 one that could not start.
  void Result(AdService::ShowResult r) { heard.push_back("result " + std::to_string(static_cast<int>(r))); }
  std::vector<std::string> heard;
};

// Installs the service switched on, with a listener on both main-channel events. SetUp starts the
// service but lets no time pass, so each test begins with nothing loaded and has to run the
// loading time itself.
class HouseAds : public testing::Test {
 protected:
  void SetUp() override {
    TrainPictures::registerAll();
    rh::UiSystem::install(world);
    // The marker object in this second scene proves that a scene change really took place.
    world.registerScene("Next", [](rh::SceneBuild& b) { b.world.createObject("NextScene"); });
    ads = &HouseAdService::install(world, true);
    listener = &world.createObject("Listener").addComponent<Listener>();
    // Kept alive so that a scene change does not take the listener and its record of events with
    // it.
    world.keepAlive(listener->gameObject());
    ads->subscribe(AdService::Event::RewardedCompleted, *listener, &Listener::Completed);
    ads->subscribe(AdService::Event::InterstitialClosed, *listener, &Listener::Closed);
    ads->initialize();
    ads->initializeFallback("test");
  }
  void run(float seconds) {
    // Advances in steps of 0.05 s, rounding up: 0.12 s makes three ticks. The small margin keeps
    // rounding in the running sum from adding a tick, so 1 s makes 20.
    for (float t = 0; t < seconds - 1e-4f; t += 0.05f) world.tick(0.05f);
  }
  bool canvasShown(const char* name) {
    rh::GameObject* o = world.find(name, true);
    return o && o->getComponent<rh::Canvas>()->shown();
  }

  rh::World world;
  HouseAdService* ads = nullptr;
  Listener* listener = nullptr;
};

TEST_F(HouseAds, ReadyShortlyAfterStartingAndAfterEachAdvert) {
  EXPECT_FALSE(ads->isRewardedReady());
  // One step more than the loading time, so the check does not sit on the exact boundary.
  run(HouseAdService::kReloadSeconds + 0.05f);
  EXPECT_TRUE(ads->isRewardedReady());
  EXPECT_TRUE(ads->isInterstitialReady());
  EXPECT_TRUE(ads->isFallbackRewardedReady());
  ads->showRewarded();
  EXPECT_FALSE(ads->isRewardedReady());  // one at a time
  EXPECT_FALSE(ads->isInterstitialReady());
  ads->skip();
  EXPECT_FALSE(ads->isRewardedReady());  // the next one is loading
  // Only the kind just shown has to load again; the interstitial was merely held back while the
  // video was up.
  EXPECT_TRUE(ads->isInterstitialReady());
  run(HouseAdService::kReloadSeconds + 0.05f);
  EXPECT_TRUE(ads->isRewardedReady());
}

TEST_F(HouseAds, AVideoWatchedToTheEndCompletesAndASkippedOneDoesNot) {
  run(1);
  // Set explicitly, so that the 0 seen during the video and the 1 seen after it are both the
  // advert's doing.
  world.setTimeScale(1);
  ads->showRewarded();
  EXPECT_EQ(ads->showing(), Showing::Rewarded);
  EXPECT_TRUE(canvasShown("AdRewarded"));
  EXPECT_EQ(world.timeScale(), 0.f);  // the game waits beneath it
  ASSERT_TRUE(world.find("HouseAdCamera"));
  // World time stands still during the video, so the video can only end if its clock runs on
  // unscaled time. This stops half a second short; the next run goes 0.1 s past the end.
  run(HouseAdService::kVideoLength - 0.5f);
  EXPECT_TRUE(listener->heard.empty());
  run(0.6f);
  EXPECT_EQ(ads->showing(), Showing::Nothing);
  EXPECT_FALSE(canvasShown("AdRewarded"));
  EXPECT_EQ(world.find("HouseAdCamera"), nullptr);
  EXPECT_EQ(world.timeScale(), 1.f);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"completed by house"}));

  run(1);
  ads->showRewarded();
  run(2);
  ads->skip();
  // Time runs on after the skip to catch a completion that arrives late; the one event counted is
  // still the first video's.
  run(4);
  EXPECT_EQ(listener->heard.size(), 1u);
}

TEST_F(HouseAds, TheFallbackVideoCallsBackWithHowItEnded) {
  run(1);
  ads->showFallbackRewarded(*listener, &Listener::Result);
  run(HouseAdService::kVideoLength + 0.1f);
  // Gives the next video time to load; without it the second request would fail like the third.
  run(1);
  ads->showFallbackRewarded(*listener, &Listener::Result);
  ads->skip();
  // Not ready (just skipped): it fails at once.
  ads->showFallbackRewarded(*listener, &Listener::Result);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"result 2", "result 1", "result 0"}));
}

TEST_F(HouseAds, AnInterstitialClosesOnlyAfterThreeSeconds) {
  run(1);
  ads->showInterstitial();
  EXPECT_TRUE(canvasShown("AdInterstitial"));
  EXPECT_FALSE(world.find("AdClose"));  // not there yet
  run(1);
  ads->close();
  EXPECT_EQ(ads->showing(), Showing::Interstitial);
  // One second has already run, so this brings the total to 0.1 s past kCloseAfter.
  run(HouseAdService::kCloseAfter - 0.9f);
  EXPECT_TRUE(world.find("AdClose"));
  ads->close();
  EXPECT_EQ(ads->showing(), Showing::Nothing);
  // One event for two close() calls: the early one was refused and raised nothing.
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"closed"}));
}

TEST_F(HouseAds, ASceneChangeRunsBeneathTheAdvert) {
  run(1);
  ads->showBannerTop();
  world.setTimeScale(1);
  ads->showInterstitial();
  ASSERT_TRUE(world.loadScene("Next"));
  EXPECT_TRUE(world.find("NextScene"));
  EXPECT_EQ(world.timeScale(), 1.f);  // the new scene runs
  EXPECT_EQ(ads->showing(), Showing::Interstitial);
  EXPECT_TRUE(canvasShown("AdInterstitial"));
  EXPECT_FALSE(canvasShown("AdBanner"));  // under a full-screen advert
  run(HouseAdService::kCloseAfter + 0.1f);
  ads->close();
  // The wish for a banner outlasts both the scene change and the advert, so it returns without a
  // second showBannerTop().
  EXPECT_TRUE(canvasShown("AdBanner"));
  ads->hideBanner();
  EXPECT_FALSE(canvasShown("AdBanner"));
}

// Uses its own world because the fixture installs the service switched on.
TEST(HouseAdsOff, ASwitchedOffServiceIsNeverReadyAndShowsNothing) {
  rh::World world;
  rh::UiSystem::install(world);
  HouseAdService& ads = HouseAdService::install(world, false);
  ads.initialize();
  // 40 ticks make 2 s, twice the time after which the switched-on service in the tests above can
  // show a video.
  for (int i = 0; i < 40; ++i) world.tick(0.05f);
  EXPECT_FALSE(ads.isRewardedReady());
  EXPECT_FALSE(ads.isInterstitialReady());
  EXPECT_FALSE(ads.isFallbackRewardedReady());
  ads.showBannerTop();
  ads.showRewarded();
  EXPECT_EQ(ads.showing(), Showing::Nothing);
  // Switched off, the service does not even create its object in the world.
  EXPECT_EQ(world.find("HouseAds", true), nullptr);
}

}  // namespace
