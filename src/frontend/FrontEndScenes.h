#pragma once
// The scenes before a level, each registered under the name the game loads
// it by: "TitlePage", "GameUI" (the menus), "LoadingPage",
// "TrainSelectionPage" and "LevelSelectionPage" (the race, "Multiplayer_Scenes",
// is a level: see play/RaceScene). Each
// checks its interface layout before the old scene goes, so a broken file
// refuses the scene with its message.
namespace rh {
class World;
}

void registerFrontEndScenes(rh::World& world);
