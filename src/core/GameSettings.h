#pragma once
// The game's settings that are neither progress nor scene content, from
// assets/config/settings.json: the addresses the game opens (its store page,
// the maker's store page, the video channel) and whether the house adverts
// run. Read once, checked like every data file; a broken file is reported and
// the game runs with the built-in values (no links, adverts on).
#include <optional>
#include <string>

#include "platform/engine/DataFile.h"

struct GameSettings {
  std::string gameStoreLink;
  std::string makerStoreLink;
  std::string videoChannelLink;
  bool adsEnabled = true;
  std::string adsGameId = "railhead-house";

  // The bundled settings, read on first use.
  static const GameSettings& get();
  // Checks a settings file; nothing with the message in `error` when it is broken.
  static std::optional<GameSettings> parse(const rh::DataFile& file, std::string& error);
  static std::string path();

  // An address the game may hand to the system: http or https, a host, and
  // no spaces, quotes or control characters.
  static bool isSafeLink(const std::string& address);
};
