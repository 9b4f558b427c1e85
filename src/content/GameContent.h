#pragma once
// Hands the game's synthesized sounds and painted sprites to the engine's
// registries, so the audio and the renderer find them by name. Call once at
// start-up, before any scene is built; later calls do nothing.
namespace rh {

void registerGameContent();

}  // namespace rh
