/*
 * Runs the house adverts as a small state machine: a show call passes the ready check, begin()
 * freezes game time and sets up the stage, onAfterUpdate() advances the advert's clock, and end()
 * gives the time back, starts the reload wait and reports the result. showing_ holds the state,
 * and refreshScreens() derives the visible canvases and labels from it. Both channels share the
 * two ready times, so an advert on one also makes the other wait.
 */
#include "ads/HouseAdService.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "ads/HouseAdShowcase.h"
#include "content/ui/UiLayout.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Depth-first search by name below root, never matching root itself. The first match wins, so
// names looked up here should be unique in the layout; null means no root or no match.
rh::GameObject* child(rh::GameObject* root, const char* name) {
  if (!root) return nullptr;
  for (rh::Transform* t : root->transform().children()) {
    if (t->gameObject().name() == name) return &t->gameObject();
    if (rh::GameObject* g = child(&t->gameObject(), name)) return g;
  }
  return nullptr;
}

void setText(rh::GameObject* root, const char* name, const std::string& text) {
  if (rh::GameObject* g = child(root, name))
    if (auto* t = g->getComponent<rh::Text>()) t->text = text;
}

void showCanvas(rh::GameObject* root, const char* name, bool shown) {
  if (rh::GameObject* g = child(root, name))
    if (auto* c = g->getComponent<rh::Canvas>()) c->setEnabled(shown);
}

std::string headline(const std::string& train) {
  std::string out = train.empty() ? "RAILHEAD" : "THE " + train;
  // toupper is undefined for negative values, hence the cast to unsigned char. "Comet" becomes
  // "THE COMET".
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

HouseAdService::HouseAdService(rh::World& world, bool enabled) : world_(world), enabled_(enabled) {}

HouseAdService::~HouseAdService() = default;

HouseAdService& HouseAdService::install(rh::World& world, bool enabled) {
  // An existing service is returned as it is; `enabled` counts only when the service is created
  // here.
  if (auto* s = world.system<HouseAdService>()) return *s;
  return world.addSystem(std::make_unique<HouseAdService>(world, enabled));
}

double HouseAdService::now() const { return world_.time().unscaledTime; }

void HouseAdService::initialize() {
  if (initialized_) return;
  initialized_ = true;
  interstitialReadyAt_ = rewardedReadyAt_ = now() + kReloadSeconds;
  rh::Log::info(enabled_ ? "House adverts ready to serve" : "House adverts are switched off");
}

void HouseAdService::initializeFallback(const std::string& gameId) {
  fallbackInitialized_ = true;
  gameId_ = gameId;
  // After initialize() the ready times are already set, and starting the fallback channel must not
  // push them back.
  if (!initialized_) interstitialReadyAt_ = rewardedReadyAt_ = now() + kReloadSeconds;
}

bool HouseAdService::ready(double readyAt, bool initialized) const {
  // showing_ must be Nothing for either kind, so a request made during an advert is refused, not
  // queued.
  return enabled_ && initialized && !screensBroken_ && showing_ == Showing::Nothing && now() >= readyAt;
}

bool HouseAdService::isInterstitialReady() const { return ready(interstitialReadyAt_, initialized_); }
bool HouseAdService::isRewardedReady() const { return ready(rewardedReadyAt_, initialized_); }
bool HouseAdService::isFallbackInterstitialReady() const { return ready(interstitialReadyAt_, fallbackInitialized_); }
bool HouseAdService::isFallbackRewardedReady() const { return ready(rewardedReadyAt_, fallbackInitialized_); }

void HouseAdService::showBannerTop() {
  if (!enabled_) return;
  // The wish outlasts a full-screen advert: the banner is hidden meanwhile and refreshScreens()
  // brings it back afterwards.
  bannerWanted_ = true;
  if (buildScreens()) refreshScreens();
}

void HouseAdService::hideBanner() {
  bannerWanted_ = false;
  refreshScreens();
}

void HouseAdService::showInterstitial() {
  if (isInterstitialReady()) begin(Showing::Interstitial, "interstitial");
}

void HouseAdService::showFallbackInterstitial() {
  if (isFallbackInterstitialReady()) begin(Showing::Interstitial, "fallback-interstitial");
}

void HouseAdService::showRewarded() {
  if (isRewardedReady()) begin(Showing::Rewarded, "rewarded");
}

void HouseAdService::showFallbackRewarded(Callback onResult) {
  if (!isFallbackRewardedReady()) {
    onResult(ShowResult::Failed);
    return;
  }
  begin(Showing::Rewarded, "fallback-rewarded");
  fallbackResult_ = std::move(onResult);
}

void HouseAdService::begin(Showing kind, const char* placement) {
  if (!buildScreens()) return;
  showing_ = kind;
  placement_ = placement;
  shownFor_ = 0;
  // The running count gives each advert the next train; the showcase wraps it into the catalogue's
  // range.
  showcase_ = std::make_unique<HouseAdShowcase>(world_, advertCount_++);
  // A scale already held is kept. Saving again would record the zero set here, and end() would
  // then leave the game frozen.
  if (!heldTimeScale_) {
    heldTimeScale_ = world_.timeScale();
    world_.setTimeScale(0);
  }
  rh::Log::info(std::string("House advert shown: ") + (kind == Showing::Rewarded ? "video" : "interstitial") +
                (showcase_->trainName().empty() ? "" : " of the " + showcase_->trainName()));
  refreshScreens();
}

void HouseAdService::end(bool completed) {
  if (showing_ == Showing::Nothing) return;
  const Showing was = showing_;
  // The state is cleared and the reload wait set before anything is reported, so a handler that
  // asks for another advert finds this one finished.
  showing_ = Showing::Nothing;
  showcase_.reset();
  (was == Showing::Rewarded ? rewardedReadyAt_ : interstitialReadyAt_) = now() + kReloadSeconds;
  if (heldTimeScale_) {
    // Only a scale that is still zero is restored. If other code set it to 0.5 during the advert,
    // 0.5 stays.
    if (world_.timeScale() == 0) world_.setTimeScale(*heldTimeScale_);
    heldTimeScale_.reset();
  }
  refreshScreens();
  auto result = std::move(fallbackResult_);
  // Moving from an optional leaves it engaged, so the reset is what empties it. Without it the
  // next primary video would report to a stale callback instead of raising its event.
  fallbackResult_.reset();
  if (was == Showing::Interstitial) {
    rh::Log::info("House advert closed");
    raise(Event::InterstitialClosed, kNetwork, placement_);
    return;
  }
  rh::Log::info(completed ? "House video watched to the end" : "House video skipped");
  // A fallback video answers through its callback alone, skipped or finished. A primary video
  // raises an event only on completion, so skipping it reports nothing.
  if (result) {
    (*result)(completed ? ShowResult::Finished : ShowResult::Skipped);
  } else if (completed) {
    raise(Event::RewardedCompleted, kNetwork, placement_);
  }
}

void HouseAdService::close() {
  // Presses before kCloseAfter are ignored: at 2.9 s nothing happens, at 3 s the advert ends.
  if (showing_ == Showing::Interstitial && shownFor_ >= kCloseAfter) end(false);
}

void HouseAdService::skip() {
  if (showing_ == Showing::Rewarded) end(false);
}

void HouseAdService::onAfterUpdate(rh::World& world) {
  if (showing_ == Showing::Nothing) {
    refreshScreens();
    return;
  }
  // Unscaled time is needed because begin() set the time scale to 0; scaled time would never reach
  // the close or end point.
  shownFor_ += world.time().unscaledDeltaTime;
  if (showcase_) showcase_->pose(showing_ == Showing::Rewarded, shownFor_);
  if (showing_ == Showing::Rewarded && shownFor_ >= kVideoLength) {
    end(true);
    // end() has already refreshed the screens and released the showcase.
    return;
  }
  refreshScreens();
}

void HouseAdService::onSceneLoaded(rh::World& world, const std::string&) {
  // The new scene runs beneath the advert.
  if (!heldTimeScale_) return;
  if (world.timeScale() == 0) world.setTimeScale(*heldTimeScale_);
  // Dropping the held value keeps end() from touching the new scene's time scale, even if that
  // scene pauses itself at 0.
  heldTimeScale_.reset();
}

// Builds the layout on first need and reuses it afterwards. A failed build sets screensBroken_,
// which makes ready() false and stops further attempts.
bool HouseAdService::buildScreens() {
  if (screens_.get()) return true;
  if (screensBroken_) return false;
  rh::GameObject& root = world_.createObject("HouseAds");
  world_.keepAlive(root);
  std::string error;
  if (!UiLayout::build(world_, &root.transform(), UiLayout::path("ads"), {}, error)) {
    rh::Log::error("The house adverts are off: " + error);
    world_.destroy(root);
    screensBroken_ = true;
    return false;
  }
  for (rh::Button* b : root.getComponentsInChildren<rh::Button>(true)) {
    const std::string& name = b->gameObject().name();
    // The listeners capture this service, so it must outlive any click on these buttons.
    if (name == "AdClose" || name == "AdInstall") b->listen(rh::PointerEventType::Click, [this](const rh::PointerEvent&) { close(); });
    if (name == "AdSkip") b->listen(rh::PointerEventType::Click, [this](const rh::PointerEvent&) { skip(); });
  }
  screens_ = &root;
  return true;
}

void HouseAdService::refreshScreens() {
  rh::GameObject* root = screens_.get();
  if (!root) return;
  showCanvas(root, "AdBanner", bannerWanted_ && showing_ == Showing::Nothing);
  showCanvas(root, "AdInterstitial", showing_ == Showing::Interstitial);
  showCanvas(root, "AdRewarded", showing_ == Showing::Rewarded);
  const std::string train = showcase_ ? showcase_->trainName() : "";
  if (showing_ == Showing::Interstitial) {
    // Rounding up keeps the countdown in step with close(): at 2.2 s, 0.8 s remain and "1" shows;
    // at 3 s it reaches 0 and the close button replaces it. Later values go negative, hence the
    // `<= 0` test.
    const int left = static_cast<int>(std::ceil(kCloseAfter - shownFor_));
    setText(root, "AdTitle", headline(train));
    setText(root, "AdCountdown", left > 0 ? std::to_string(left) : "");
    if (rh::GameObject* c = child(root, "AdClose")) c->setActive(left <= 0);
    if (rh::GameObject* c = child(root, "AdCountdown")) c->setActive(left > 0);
  } else if (showing_ == Showing::Rewarded) {
    const int left = std::max(0, static_cast<int>(std::ceil(kVideoLength - shownFor_)));
    setText(root, "AdVideoTitle", headline(train));
    setText(root, "AdRewardText", "Reward in " + std::to_string(left) + " s");
    if (rh::GameObject* g = child(root, "AdProgress"))
      if (auto* img = g->getComponent<rh::Image>()) img->fillAmount = std::clamp(shownFor_ / kVideoLength, 0.f, 1.f);
  }
}
