/*
 * Picks the path of the preferences file and opens the store there, falling back to memory so the
 * caller never gets null.
 */
#include "platform/prefs/PreferencesFile.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/prefs/SqlitePreferences.h"

namespace rh {
namespace {

std::string homeDirectory() {
  // An empty HOME counts as unset; the password database is asked next.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  // A return of 0 can still mean no entry, so found is tested too.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) return found->pw_dir;
  return {};
}

}  // namespace

std::string defaultPreferencesPath() {
  // Relative values are invalid for XDG_DATA_HOME and are ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return std::string(xdg) + "/railhead/prefs.db";
  const std::string home = homeDirectory();
  // With no home at all the path is relative to the working directory.
  if (home.empty()) return "railhead/prefs.db";
  return home + "/.local/share/railhead/prefs.db";
}

std::unique_ptr<Preferences> openPreferences(const std::string& pathOrEmpty) {
  const std::string path = pathOrEmpty.empty() ? defaultPreferencesPath() : pathOrEmpty;
  if (auto prefs = SqlitePreferences::open(path)) return prefs;
  Log::error("Progress will not be saved this run: no preferences file could be used at " + path);
  return std::make_unique<MemoryPreferences>();
}

}  // namespace rh
