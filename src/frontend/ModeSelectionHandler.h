#pragma once
// The mode page (page 3 of the menu scene): on to train selection, or to the
// multiplayer page.
#include <string>

#include "frontend/PageButtonSequence.h"
#include "platform/engine/Handle.h"

namespace rh {
class Text;
}

class ModeSelectionHandler : public PageButtonSequence {
  RH_COMPONENT(ModeSelectionHandler)
 public:
  static ModeSelectionHandler* Instance();
  static void registerMethods(rh::Methods<ModeSelectionHandler>& m);

  rh::Ref<rh::Text> _totalCoins;

  void onEnable() override;
  void onCloned(const rh::CloneMap& map) override;
  void OnClickComplete(const std::string& _click) override;
  rh::Sequence RequestToLoadNextScene(float lTime);
  void StartGame();
};
