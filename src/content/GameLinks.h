#pragma once
// The web addresses the game opens (the game's store page for rating, the
// maker's other games, the video channel), read from assets/settings/links.json.
// A broken or missing file gives empty addresses, which open nothing, and one
// error line that names the file, line and field.
#include <string>

struct GameLinks {
  std::string gameStorePage;
  std::string makerStorePage;
  std::string videoChannel;

  // Read once, on first use.
  static const GameLinks& get();
  static GameLinks load(const std::string& path, std::string& error);
  static std::string path();
};
