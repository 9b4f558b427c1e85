/*
 * Keeps the sound button, the pause flags in GameManager and the coin label in step with the
 * stored preferences. Opening the page runs onEnable, which reads them all; a press ends in
 * OnClickComplete, which acts on the button's name and, after a sound change, repeats the sound
 * part through showSoundSetting.
 */
#include "frontend/SettingPageHandler.h"

#include "audio/SoundController.h"
#include "core/CoinBalance.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/GlobalVariables.h"
#include "core/LinkOpener.h"
#include "frontend/UIHandler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

SettingPageHandler* SettingPageHandler::Instance() { return rh::InstanceOf<SettingPageHandler>::get(); }

void SettingPageHandler::registerMethods(rh::Methods<SettingPageHandler>& m) {
  // OnClick is inherited from PageButtonSequence; this class only supplies the action in
  // OnClickComplete.
  m.add("OnClick", &SettingPageHandler::OnClick);
}

void SettingPageHandler::onCloned(const rh::CloneMap& map) {
  BTN_SOUND = map.map(BTN_SOUND);
  _totalCoins = map.map(_totalCoins);
}

bool SettingPageHandler::soundOff() const { return world().prefs().getInt(GlobalVariables::sSoundsString) == 1; }

void SettingPageHandler::onEnable() {
  if (!GameManager::Instance()) return;
  showSoundSetting();
  if (rh::Text* t = _totalCoins.get()) t->text = std::to_string(CoinBalance(world().prefs()).balance());
}

void SettingPageHandler::showSoundSetting() {
  const bool off = soundOff();
  // One stored value drives both flags, so music and sounds are paused together.
  if (GameManager* progress = GameManager::Instance()) progress->isSoundPause = progress->isMusicPause = off;
  if (rh::Image* image = BTN_SOUND.get()) image->sprite = off ? BTN_SOUND_OFF : BTN_SOUND_ON;
}

void SettingPageHandler::OnClickComplete(const std::string& _click) {
  const GameSettings& links = GameSettings::get();
  if (_click == "BTN_SHARE") {
    rh::Log::info("BTN_RATE");
    // 8 is not among the counter values 1, 5 and 7 at which TrainSelectionObjOnOff opens its
    // rating panel.
    world().prefs().setInt("RateUs", 8);
    LinkOpener::open(world(), links.gameStoreLink);
  } else if (_click == "BTN_MORE_GAMES") {
    LinkOpener::open(world(), links.makerStoreLink);
    rh::Log::info("BTN_MORE_GAMES");
  } else if (_click == "BTN_SOUND") {
    rh::Log::info("BTN_SOUND");
    SoundController* sound = SoundController::Instance();
    if (!sound) return;
    sound->ChangeSoundState();
    // Reads the preference again, so it has to follow the switch.
    showSoundSetting();
  } else if (_click == "BTN_BACK") {
    if (UIHandler* pages = UIHandler::Instance()) pages->RequestToEnableObject(UIHandler::kMainMenu);
  }
}
