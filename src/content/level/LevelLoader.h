#pragma once
// Reads a level file (assets/levels/<Scene>.json) into a checked, laid-out
// LevelDefinition. Anything wrong stops the read with one message naming the
// file, the line, the field and what is wrong:
//   "assets/levels/Level1.json:42: track[3].radius: must be at least 40, got 12"
#include <string>

#include "content/level/LevelDefinition.h"

class LevelLoader {
 public:
  // Null, with the message in `error`, when the file is missing or broken.
  static LevelDefinitionPtr load(const std::string& path, std::string& error);
  static LevelDefinitionPtr parse(const std::string& name, const std::string& text, std::string& error);

  // Level files in a folder, by scene name (the file name without ".json"), sorted.
  static std::vector<std::string> levelNames(const std::string& folder);
  static std::string levelFolder();
  static std::string pathOf(const std::string& sceneName);

  static constexpr float kMinRadius = 40.f;
};
