#pragma once
// "Multiplayer_Scenes": a race on one of three routes (assets/races/Race<n>.json,
// in the level format, each with a side track beside its whole line). The
// player drives the level's train; the rival runs on the side track. The
// route is the one GlobalVariables::iRaceRoute names (1 to 3).
namespace rh {
class World;
}

inline constexpr const char* kRaceScene = "Multiplayer_Scenes";
inline constexpr int kRaceRoutes = 3;

void registerRaceScene(rh::World& world);
