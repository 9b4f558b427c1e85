/*
 * Publishes a set of GlobalVariables fields by name in the global Variables registry, so each can
 * be read as JSON and, unless read-only, set from text. One helper per field type builds a getter
 * and a setter that capture the field by reference, which stays valid because the fields are
 * static. A setter returns nothing on success; otherwise it returns a message and leaves the field
 * as it was.
 */
#include "core/GlobalVariablesTrace.h"

#include <charconv>
#include <optional>
#include <string>
#include <system_error>

#include "core/Enumerations.h"
#include "core/GlobalVariables.h"
#include "platform/engine/Variables.h"

namespace {

using rh::Variables;
using SetResult = std::optional<std::string>;

void addInt(const std::string& name, int& field, bool settable = true) {
  // Stays empty when settable is false; the registry then gets a getter but no setter.
  Variables::Setter set;
  if (settable)
    set = [&field](const std::string& text) -> SetResult {
      int n = 0;
      const char* end = text.data() + text.size();
      const auto [ptr, ec] = std::from_chars(text.data(), end, n);
      // from_chars stops at the first character it cannot use, so the end check is what refuses
      // "12a"; " 5" and "+5" fail at once, and a number too large for int is reported through ec.
      if (text.empty() || ec != std::errc() || ptr != end) return "'" + text + "' is not a whole number";
      field = n;
      return std::nullopt;
    };
  Variables::global().add(
      name, [&field] { return nlohmann::json(field); }, std::move(set));
}

void addBool(const std::string& name, bool& field) {
  Variables::global().add(
      name, [&field] { return nlohmann::json(field); },
      [&field](const std::string& text) -> SetResult {
        // The match is exact, so "True" or "yes" is refused.
        if (text == "true" || text == "1")
          field = true;
        else if (text == "false" || text == "0")
          field = false;
        else
          return "'" + text + "' is not true or false";
        return std::nullopt;
      });
}

void addString(const std::string& name, std::string& field) {
  Variables::global().add(
      name, [&field] { return nlohmann::json(field); },
      [&field](const std::string& text) -> SetResult {
        field = text;
        return std::nullopt;
      });
}

template <class E>
void addEnum(const std::string& name, E& field) {
  Variables::global().add(
      name, [&field] { return nlohmann::json(enumName(field)); },
      [&field](const std::string& text) -> SetResult {
        // Accepts a name or a declared number: for mGameState both "GamePlay" and "4" give
        // GamePlay, while "16" is refused.
        if (auto v = enumFromString<E>(text)) {
          field = *v;
          return std::nullopt;
        }
        std::string names;
        for (const auto& e : EnumNames<E>::entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
        return "'" + text + "' is not one of " + names;
      });
}

}  // namespace

void registerGlobalVariables() {
  using G = GlobalVariables;
  // The quoted names are what scripts use; renaming a C++ field does not change them.
  addEnum("mGameState", G::mGameState);
  addEnum("mCurrentScene", G::mCurrentScene);
  addEnum("mCameraMode", G::mCameraMode);
  addEnum("mInsTrigger", G::mInsTrigger);
  addEnum("mInsState", G::mInsState);
  addEnum("mInsSubState", G::mInsSubState);
  addString("sSceneToBeLoaded", G::sSceneToBeLoaded);
  addBool("isEndlessMode", G::isEndlessMode);
  addInt("iCurrentLevel", G::iCurrentLevel);
  addInt("iNextLevelToUnlock", G::iNextLevelToUnlock);
  // Fixed for the game: read-only for scripts too.
  addInt("iTotalLevels", G::iTotalLevels, false);
  addInt("iTotalTrainsAvalaiable", G::iTotalTrainsAvalaiable, false);
  addInt("i_CurrentTrainSelected", G::i_CurrentTrainSelected);
  addInt("iMenuEnableIndex", G::iMenuEnableIndex);
  addInt("iRaceRoute", G::iRaceRoute);
  addBool("isSinglePlayerMode", G::isSinglePlayerMode);
  addString("loadScene", G::loadScene);
}
