#pragma once
// Every level file in assets/levels becomes a scene of the same name
// ("Level1.json" is the scene "Level1"). A level is read and checked when its
// scene is asked for; a broken file (or a broken train list) refuses the load
// with the message naming the file, the line and the field, and the running
// scene stays.
#include <string>
#include <vector>

namespace rh {
class World;
}

// Registers the levels found in `folder` (the game's own when empty); returns their names.
std::vector<std::string> registerLevelScenes(rh::World& world, const std::string& folder = "");
// One level file as the scene `name` (a level being written can be played by
// its path: `railhead --scene path/to/Mine.json`).
void registerLevelScene(rh::World& world, const std::string& name, const std::string& path);

// The endless track, built from assets/patterns/Pattern<N>.json (at least
// three, every one checked before the running scene goes).
inline constexpr const char* kEndlessScene = "FreeMode-Unlimited";
void registerEndlessScene(rh::World& world);
