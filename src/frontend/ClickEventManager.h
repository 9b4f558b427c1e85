#pragma once
// Where a pressed element's name goes when no page binds it: to the level
// strip's page in level selection, to the level's buttons in a level, and
// nowhere in the menus and train selection. Names that contain "MoreGames"
// are dropped everywhere.
#include <string>

namespace rh {
class GameObject;
}

class ClickEventManager {
 public:
  ClickEventManager() = delete;
  static void CheckGUIClick(const std::string& clickedGUI, const rh::GameObject* _obj);
};
