#pragma once
// The main menu (page 0 of the menu scene): the coin balance, and buttons to
// the mode page, the settings, the two store pages and a rewarded video that
// pays coins.
#include <string>

#include "frontend/PageButtonSequence.h"
#include "platform/engine/Handle.h"

namespace rh {
class Text;
}

class MenuPageHandler : public PageButtonSequence {
  RH_COMPONENT(MenuPageHandler)
 public:
  static MenuPageHandler* Instance();
  static void registerMethods(rh::Methods<MenuPageHandler>& m);

  rh::Ref<rh::Text> _totalCoins;

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onCloned(const rh::CloneMap& map) override;

  void OnClickComplete(const std::string& _click) override;
  void PlayTitleSound1();
  // Asked for 0.1 s after the page starts: the banner comes back on the menu
  // after a level has hidden it.
  void ShowBannerAtTop();

 private:
  void showCoins();
};
