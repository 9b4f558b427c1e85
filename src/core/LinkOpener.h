#pragma once
// Opens one of the game's links (GameSettings) in the system's browser; the
// game keeps running. An address that is not a plain http(s) one is refused,
// and a run without a window (headless, tests) only writes the line
// "Opening link <address>" to the log.
#include <string>

namespace rh {
class World;
}

class LinkOpener {
 public:
  // False when the address was refused or the system could not be asked.
  static bool open(const rh::World& world, const std::string& address);
};
