#pragma once
// The page switcher of the menu scene: shows the page of one id and hides the
// others. Several pages may share an id and are then shown together; an id no
// page carries hides them all.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// One page of the menu scene.
struct UIObject {
  std::string objectName;  // a label for whoever reads the scene; not used
  int ID = 0;
  rh::ObjectRef _object;
};

class UIHandler : public rh::Component {
  RH_COMPONENT(UIHandler)
 public:
  // The page ids the menus ask for.
  static constexpr int kMainMenu = 0, kSettings = 1, kModeSelection = 3, kMultiplayer = 4;

  static UIHandler* Instance();

  std::vector<UIObject> _UIObject;
  int currentPage = 0;
  int previousPage = 0;
  // Seconds between a page button's press and its action.
  float navigationTime = 0.25f;

  void onStart() override;
  void onCloned(const rh::CloneMap& map) override;
  void RequestToEnableObject(int _currentPageID);
};
