#pragma once
// `railhead --check-levels`: reads every level file of the level folder
// (assets/levels, or RAILHEAD_ASSETS's), checks what a single file cannot say
// about itself (its number against its name, the numbers running 1, 2, 3 ...
// without a gap, its stops against its stations), builds each level headless
// and runs its first frames, and prints one row a level: track length, stops,
// switches, signals, trigger volumes, scenery triangles and build time. Every
// fault is one line naming the file (and the line and field where the reader
// found it); any fault makes the exit code 1.
#include <string>
#include <vector>

namespace rh {
class World;
}

class LevelCheck {
 public:
  struct Row {
    std::string scene;
    std::string title;
    float trackLength = 0;
    int stops = 0;
    int countdown = 0;
    size_t switches = 0;
    size_t signals = 0;
    size_t volumes = 0;
    size_t triangles = 0;
    double buildMs = 0;
  };
  struct Report {
    std::vector<Row> rows;
    std::vector<std::string> errors;
  };

  // Checks and builds the levels in `folder` in `world`, which is left with
  // the last one loaded.
  static Report run(rh::World& world, const std::string& folder);
  // The table and the faults as the command prints them.
  static std::string format(const Report& report);
};

// The command: the game's own level folder, printed to stdout; 0, or 1 on any fault.
int runLevelCheck(rh::World& world);
