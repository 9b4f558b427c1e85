#pragma once
// Preference-key names of the rate and share prompts. Each holds the string
// "false" until the player accepts that prompt, then "true".
#include <string>

class GameEnums {
 public:
  GameEnums() = delete;
  static inline const std::string Rateme = "RateMe";
  static inline const std::string Shareme = "Shareme";
};
