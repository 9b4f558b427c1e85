/*
 * Refreshes the coin count whenever the page is enabled and routes its buttons: back to the main
 * menu, on to train selection, or to the multiplayer page. The choice of mode is left in
 * GlobalVariables, which outlives the change of scene.
 */
#include "frontend/ModeSelectionHandler.h"

#include "core/CoinBalance.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "frontend/MenuHandler.h"
#include "frontend/UIHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"

ModeSelectionHandler* ModeSelectionHandler::Instance() { return rh::InstanceOf<ModeSelectionHandler>::get(); }

void ModeSelectionHandler::registerMethods(rh::Methods<ModeSelectionHandler>& m) {
  m.add("OnClick", &ModeSelectionHandler::OnClick);
  m.add("StartGame", &ModeSelectionHandler::StartGame);
}

void ModeSelectionHandler::onCloned(const rh::CloneMap& map) { _totalCoins = map.map(_totalCoins); }

void ModeSelectionHandler::onEnable() {
  GameManager* progress = GameManager::Instance();
  // Without a GameManager the text is left as it was too, since it is filled from the manager's
  // copy.
  if (!progress) return;
  // The manager's copy is taken at start-up and after a purchase; coins won
  // in a level since then are only in the store.
  progress->totalCoins = CoinBalance(world().prefs()).balance();
  if (rh::Text* t = _totalCoins.get()) t->text = std::to_string(progress->totalCoins);
}

void ModeSelectionHandler::OnClickComplete(const std::string& _click) {
  if (_click == "BTN_BACK") {
    rh::Log::info("BTN_BACK");
    if (UIHandler* pages = UIHandler::Instance()) pages->RequestToEnableObject(UIHandler::kMainMenu);
  } else if (_click == "BTN_ENDLESS") {
    // This name is only stored; the sequence started below loads the train selection scene, not
    // this one.
    GlobalVariables::loadScene = "FreeMode-Unlimited";
    GlobalVariables::isSinglePlayerMode = true;
    startSequence(RequestToLoadNextScene(0.3f));
  } else if (_click == "BTN_MULTIPLAYER") {
    GlobalVariables::isEndlessMode = false;
    GlobalVariables::isSinglePlayerMode = false;
    if (UIHandler* pages = UIHandler::Instance()) pages->RequestToEnableObject(UIHandler::kMultiplayer);
    rh::Log::info("BTN_MULTIPLAYER");
  }
}

// The wait comes on top of the base class's click pause, so with 0.3 the scene loads 0.3 s after
// OnClickComplete has run.
rh::Sequence ModeSelectionHandler::RequestToLoadNextScene(float lTime) {
  co_await rh::waitSeconds(lTime);
  world().loadScene("TrainSelectionPage");
}

// Hides the main menu's root object; nothing happens if the menu or its root is gone.
void ModeSelectionHandler::StartGame() {
  if (MenuHandler* menu = MenuHandler::Instance())
    if (rh::GameObject* root = menu->MainMenu.get()) root->setActive(false);
}
