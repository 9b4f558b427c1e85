#pragma once
// The scenes before a level, each registered under the name the game loads
// it by: "TitlePage", "GameUI" (the menus), "LoadingPage",
// "TrainSelectionPage", "LevelSelectionPage" and "Multiplayer_Scenes". Each
// checks its interface layout before the old scene goes, so a broken file
// refuses the scene with its message.
namespace rh {
class World;
}

void registerFrontEndScenes(rh::World& world);
