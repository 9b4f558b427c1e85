#pragma once
// Where the player's progress lives and how the game opens it.
#include <memory>
#include <string>

#include "platform/engine/Preferences.h"

namespace rh {

// $XDG_DATA_HOME/railhead/prefs.db when XDG_DATA_HOME is an absolute path,
// else ~/.local/share/railhead/prefs.db. Only computes the path.
std::string defaultPreferencesPath();

// The store the game runs with: the file at `pathOrEmpty`, or at the default
// path when it is empty (the directory is created). When no file can be used
// at all, an error line says so and an in-memory store keeps the game running;
// that run's progress is then not saved.
std::unique_ptr<Preferences> openPreferences(const std::string& pathOrEmpty);

}  // namespace rh
