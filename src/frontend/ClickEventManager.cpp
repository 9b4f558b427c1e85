/*
 * Picks the receiver of a pressed name from the shared current-scene variable and drops the name
 * quietly when that page has no instance.
 */
#include "frontend/ClickEventManager.h"

#include "core/GlobalVariables.h"
#include "frontend/LevelSelectionHandler.h"
#include "play/GamePlayManager.h"

void ClickEventManager::CheckGUIClick(const std::string& clickedGUI, const rh::GameObject* /*_obj*/) {
  // The text may stand anywhere in the name, so "BTN_MoreGames_2" is dropped too.
  if (clickedGUI.empty() || clickedGUI.find("MoreGames") != std::string::npos) return;
  switch (GlobalVariables::mCurrentScene) {
    case eCURRENT_SCENE::LevelSelection:
      if (LevelSelectionHandler* page = LevelSelectionHandler::Instance()) page->OnButtonClick(clickedGUI);
      break;
    case eCURRENT_SCENE::GamePlay:
      if (GamePlayManager* director = GamePlayManager::Instance()) director->OnButtonClick(clickedGUI);
      break;
    // Listed by name without a default, so compilers can warn when a new scene is not handled.
    case eCURRENT_SCENE::Menu:
    case eCURRENT_SCENE::TrainSelection:
      break;
  }
}
