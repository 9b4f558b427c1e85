/*
 * Refreshes the coin count when the page is enabled, and sends a press either back to the mode
 * page or into the race scene with a route number stored in GlobalVariables.
 */
#include "frontend/MultiplayerSelectionHandler.h"

#include "core/CoinBalance.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "frontend/UIHandler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"

MultiplayerSelectionHandler* MultiplayerSelectionHandler::Instance() {
  return rh::InstanceOf<MultiplayerSelectionHandler>::get();
}

void MultiplayerSelectionHandler::registerMethods(rh::Methods<MultiplayerSelectionHandler>& m) {
  m.add("OnClick", &MultiplayerSelectionHandler::OnClick);
}

void MultiplayerSelectionHandler::onCloned(const rh::CloneMap& map) { _totalCoins = map.map(_totalCoins); }

void MultiplayerSelectionHandler::onEnable() {
  GameManager* progress = GameManager::Instance();
  if (!progress) return;
  // The manager's total is overwritten from the stored balance first, so the copy and the text
  // agree.
  progress->totalCoins = CoinBalance(world().prefs()).balance();
  if (rh::Text* t = _totalCoins.get()) t->text = std::to_string(progress->totalCoins);
}

void MultiplayerSelectionHandler::OnClickComplete(const std::string& _click) {
  if (_click == "BTN_BACK") {
    rh::Log::info("BTN_BACK");
    if (UIHandler* pages = UIHandler::Instance()) pages->RequestToEnableObject(UIHandler::kModeSelection);
  } else if (_click == "BTN_1" || _click == "BTN_2" || _click == "BTN_3") {
    rh::Log::info(_click);
    // One race scene; the button picks its route.
    GlobalVariables::iRaceRoute = _click.back() - '0';
    world().loadScene("Multiplayer_Scenes");
  }
}
