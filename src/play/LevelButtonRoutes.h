#pragma once
// What the level's buttons do, by the level's state and the pressed button's
// name: two tables, one for each router of the level (the director's,
// GamePlayManager::OnButtonClick, and the set-up's, LevelEnabler::OnButtonClick).
// A name with no row in the current state does nothing. The tables sit side
// by side so their differences show: the door buttons, "Light" and "Fshare"
// are the director's alone, "tutorialContinue" the set-up's, and so on.
#include <span>
#include <string_view>

#include "core/Enumerations.h"

class GamePlayManager;

class LevelButtonRoutes {
 public:
  struct Route {
    eGAME_STATE state;
    std::string_view name;
    void (*act)(GamePlayManager& director);
  };

  static std::span<const Route> director();
  static std::span<const Route> enabler();

  // Runs the row for (state, name); false when there is none.
  static bool route(std::span<const Route> table, eGAME_STATE state, std::string_view name, GamePlayManager& director);
};
