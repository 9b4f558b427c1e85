#pragma once
// The settings page (page 1 of the menu scene): the sound switch, the two
// store pages and the way back to the main menu.
#include <string>

#include "frontend/PageButtonSequence.h"
#include "platform/engine/Handle.h"

namespace rh {
class Image;
class Text;
}  // namespace rh

class SettingPageHandler : public PageButtonSequence {
  RH_COMPONENT(SettingPageHandler)
 public:
  static SettingPageHandler* Instance();
  static void registerMethods(rh::Methods<SettingPageHandler>& m);

  rh::Ref<rh::Image> BTN_SOUND;
  std::string BTN_SOUND_ON = "IconSoundOn";
  std::string BTN_SOUND_OFF = "IconSoundOff";
  rh::Ref<rh::Text> _totalCoins;

  void onEnable() override;
  void onCloned(const rh::CloneMap& map) override;
  void OnClickComplete(const std::string& _click) override;

 private:
  // The stored sound setting: 1 under "CheckForSounds" is off.
  bool soundOff() const;
  void showSoundSetting();
};
