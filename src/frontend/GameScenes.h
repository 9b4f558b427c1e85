#pragma once
// The game's scenes, registered by name, and what the first scene keeps alive.
namespace rh {
class World;
}

// The first scene of the game.
inline constexpr const char* kFirstScene = "TitlePage";

// Creates the long-lived managers the first scene holds (progress, music,
// adverts). A run started on another scene calls this first, as a player's
// run would have them from the title page; `directStart` skips the opening
// banner, which a player's run has hidden by the time a level runs.
void createPersistentObjects(rh::World& world, bool directStart = false);

// Registers every scene of the game and what they share: the house advert
// service (off when `adsAllowed` is false or the settings switch it off) and
// the pictures of the trains.
void registerGameScenes(rh::World& world, bool adsAllowed = true);
