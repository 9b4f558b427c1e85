#pragma once
// The game's scenes, registered by name, and what the first scene keeps alive.
namespace rh {
class World;
}

// The first scene of the game.
inline constexpr const char* kFirstScene = "TitlePage";

// Creates the long-lived managers the first scene holds (progress, music).
// A run started on another scene calls this first, as a player's run would
// have them from the title page.
void createPersistentObjects(rh::World& world);

void registerGameScenes(rh::World& world);
