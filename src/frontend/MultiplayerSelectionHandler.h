#pragma once
// The multiplayer page (page 4 of the menu scene): three buttons that all
// load the multiplayer scene, and the way back to the mode page.
#include <string>

#include "frontend/PageButtonSequence.h"
#include "platform/engine/Handle.h"

namespace rh {
class Text;
}

class MultiplayerSelectionHandler : public PageButtonSequence {
  RH_COMPONENT(MultiplayerSelectionHandler)
 public:
  static MultiplayerSelectionHandler* Instance();
  static void registerMethods(rh::Methods<MultiplayerSelectionHandler>& m);

  rh::Ref<rh::Text> _totalCoins;

  void onEnable() override;
  void onCloned(const rh::CloneMap& map) override;
  void OnClickComplete(const std::string& _click) override;
};
