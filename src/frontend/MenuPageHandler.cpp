/*
 * Shows the stored coin balance and turns button names into page changes, store links or a
 * rewarded video. Presses reach OnClickComplete through the base class's OnClick, after its sound
 * and pause.
 */
#include "frontend/MenuPageHandler.h"

#include "ads/AdServiceManager.h"
#include "audio/SoundController.h"
#include "core/CoinBalance.h"
#include "core/GameEnums.h"
#include "core/GameSettings.h"
#include "core/LinkOpener.h"
#include "frontend/UIHandler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"

MenuPageHandler* MenuPageHandler::Instance() { return rh::InstanceOf<MenuPageHandler>::get(); }

void MenuPageHandler::registerMethods(rh::Methods<MenuPageHandler>& m) {
  m.add("OnClick", &MenuPageHandler::OnClick);
  m.add("PlayTitleSound1", &MenuPageHandler::PlayTitleSound1);
  m.add("ShowBannerAtTop", &MenuPageHandler::ShowBannerAtTop);
}

void MenuPageHandler::onCreate() { showCoins(); }

void MenuPageHandler::onStart() {
  showCoins();
  rh::Preferences& prefs = world().prefs();
  // Only missing keys are written, so an answer saved earlier survives each new start of the page.
  for (const std::string& key : {GameEnums::Rateme, GameEnums::Shareme})
    if (!prefs.hasKey(key)) prefs.setString(key, "false");
  invoke("ShowBannerAtTop", 0.1f);
}

// The balance is read again on every update, so coins paid while the page is open show up without
// any notice to it.
void MenuPageHandler::onUpdate() { showCoins(); }

void MenuPageHandler::onCloned(const rh::CloneMap& map) { _totalCoins = map.map(_totalCoins); }

void MenuPageHandler::showCoins() {
  if (rh::Text* t = _totalCoins.get()) t->text = std::to_string(CoinBalance(world().prefs()).balance());
}

// Each action that needs the page switcher or the ad service is skipped when that object is
// absent, yet the press is still logged.
void MenuPageHandler::OnClickComplete(const std::string& _click) {
  UIHandler* pages = UIHandler::Instance();
  const GameSettings& links = GameSettings::get();
  if (_click == "BTN_PLAY") {
    if (pages) pages->RequestToEnableObject(UIHandler::kModeSelection);
  } else if (_click == "BTN_SETTING") {
    if (pages) pages->RequestToEnableObject(UIHandler::kSettings);
  } else if (_click == "BTN_MORE_GAMES") {
    LinkOpener::open(world(), links.makerStoreLink);
  } else if (_click == "BTN_ACHIEVEMENT") {
    world().prefs().setInt("RateUs", 8);
    LinkOpener::open(world(), links.gameStoreLink);
  } else if (_click == "BTN_LEADERBOARD") {
    if (AdServiceManager* ads = AdServiceManager::Instance()) ads->ShowRewardedVideo(RewardType::Coins);
  } else if (_click != "BTN_SIGN_IN" && _click != "BTN_RATEUS") {
    return;
  }
  rh::Log::info(_click);
}

void MenuPageHandler::PlayTitleSound1() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayTitleSound();
}

void MenuPageHandler::ShowBannerAtTop() {
  if (AdServiceManager* ads = AdServiceManager::Instance()) ads->ShowBannerAdsTop();
}
