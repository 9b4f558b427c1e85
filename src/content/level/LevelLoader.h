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
  // The endless track's pattern files: assets/patterns/Pattern<N>.json, in order.
  static std::vector<std::string> patternPaths();
  // The race routes: assets/races/Race<route>.json, numbered from 1.
  static std::string racePath(int route);
  // Only a level file's "title", without checking the rest: for pages that
  // name a level they do not build. Empty when the file or the field is missing.
  static std::string titleOf(const std::string& path);

  static constexpr float kMinRadius = 40.f;
  // A pattern's length, north, is a whole number of these: the ground's chunks.
  static constexpr float kPatternChunk = 64.f;
  // Bounds no real level comes near, so that a slip of the keyboard (a start
  // at 1e9, a town 1e9 m wide, 237 km of track) gets a message instead of a
  // build that never ends. A level at every one of these at once builds in
  // a few seconds and a few hundred megabytes.
  static constexpr float kMaxCoordinate = 50000.f;   // m from the origin, any position
  static constexpr float kMaxTrackLength = 30000.f;  // m, every piece of every branch
  static constexpr int kMaxPieces = 1000;            // track pieces, branches included
  static constexpr size_t kMaxPlaces = 200;          // entries of any one list of places
  static constexpr size_t kMaxPlacedItems = 64;      // scenery placed by hand
  static constexpr float kMaxItemSize = 400.f;       // m, width or depth of a placed item
};
