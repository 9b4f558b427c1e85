#pragma once
// The menu scene's director: starts the menu music when the scene opens and
// marks the running scene as the menus.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class MenuHandler : public rh::Component {
  RH_COMPONENT(MenuHandler)
 public:
  static MenuHandler* Instance();

  // The root of the main menu's interface.
  rh::ObjectRef MainMenu;

  void onStart() override;
  void onCloned(const rh::CloneMap& map) override;
};
