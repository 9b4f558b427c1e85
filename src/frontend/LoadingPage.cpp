/*
 * Runs a timed wait followed by an asynchronous scene load, with _async marking which of the two
 * is under way. onStart schedules the load by its registered name, and onUpdate turns the load's
 * progress into the bar's fill and the train's position.
 */
#include "frontend/LoadingPage.h"

#include <algorithm>

#include "core/GlobalVariables.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void LoadingPage::registerMethods(rh::Methods<LoadingPage>& m) {
  m.add("RequestToLoadNextScene", &LoadingPage::RequestToLoadNextScene);
}

void LoadingPage::onStart() {
  startedAt_ = world().time().time;
  setFill(0);
  invoke("RequestToLoadNextScene", kWaitBeforeLoad);
}

void LoadingPage::onUpdate() {
  if (_async) setFill(_async->progress() + 0.1f);
  if (rh::RectTransform* train = _train.get()) {
    const rh::Image* bar = _ProgressBarSlider.get();
    const float waited = std::min(static_cast<float>(world().time().time - startedAt_) / kWaitBeforeLoad, 1.f);
    // Halfway through the wait the train is at -700 + 180 * 0.5 = -610; with the bar half full
    // during the load it is at -520 + 940 * 0.5 = -50.
    const float x = _async && bar ? trainWaiting + (trainTo - trainWaiting) * bar->fillAmount
                                  : trainFrom + (trainWaiting - trainFrom) * waited;
    train->setAnchoredPosition({x, train->anchoredPosition().y});
  }
}

void LoadingPage::onCloned(const rh::CloneMap& map) {
  _ProgressBarSlider = map.map(_ProgressBarSlider);
  _train = map.map(_train);
}

void LoadingPage::RequestToLoadNextScene() { startSequence(ieRequestToLoadNextScene()); }

rh::Sequence LoadingPage::ieRequestToLoadNextScene() {
  if (GlobalVariables::sSceneToBeLoaded.empty()) co_return;
  // An unknown or broken scene is reported by the loader (its file, line and
  // field); rather than wait on an empty bar the player goes back to the menus.
  _async = world().loadSceneAsync(GlobalVariables::sSceneToBeLoaded);
  // GameUI is itself the fallback, so its own failure must not ask for it again.
  if (!_async && GlobalVariables::sSceneToBeLoaded != "GameUI") {
    rh::Log::error("Back to the menus: '" + GlobalVariables::sSceneToBeLoaded + "' could not be loaded");
    world().loadScene("GameUI");
    co_return;
  }
  while (_async && !_async->isDone()) co_await rh::nextFrame();
}

void LoadingPage::setFill(float f) {
  // The added 0.1 would pass 1 near the end of the load, so the fill is clamped.
  if (rh::Image* bar = _ProgressBarSlider.get()) bar->fillAmount = std::clamp(f, 0.f, 1.f);
}
