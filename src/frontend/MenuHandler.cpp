#include "frontend/MenuHandler.h"

#include "core/GlobalVariables.h"
#include "platform/audio/AudioManager.h"
#include "platform/engine/Singleton.h"

MenuHandler* MenuHandler::Instance() { return rh::InstanceOf<MenuHandler>::get(); }

void MenuHandler::onStart() {
  // Presses the menus do not route themselves go nowhere (ClickEventManager).
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::Menu;
  if (rh::AudioManager* music = rh::AudioManager::Instance()) {
    // A level's music may still be playing after its home button.
    music->StopMusic("PlayBg");
    music->PlayMusic("MenuBg");
  }
}

void MenuHandler::onCloned(const rh::CloneMap& map) { MainMenu = map.map(MainMenu); }
