#pragma once
// On a level button: starts its level through the level page, then hides the
// banner and asks for an interstitial (also when the level was locked).
#include <string>

#include "platform/engine/Component.h"

class levelsSelectionNew : public rh::Component {
  RH_COMPONENT(levelsSelectionNew)
 public:
  static void registerMethods(rh::Methods<levelsSelectionNew>& m);
  std::string levelNumber;  // "Level" and the number, as a tile's name
  void StartLevel();
};
