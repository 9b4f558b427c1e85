#include "frontend/GameScenes.h"

#include "audio/GameSounds.h"
#include "core/GameManager.h"
#include "frontend/TitlePageHandler.h"
#include "platform/engine/World.h"
#include "play/LevelScenes.h"

void createPersistentObjects(rh::World& world) {
  world.createObject("GameManager").addComponent<GameManager>();
  createAudioManager(world);
}

void registerGameScenes(rh::World& world) {
  world.registerScene(kFirstScene, [](rh::SceneBuild& b) {
    createPersistentObjects(b.world);
    auto& title = b.world.createObject("TitlePage").addComponent<TitlePageHandler>();
    // Until the menus exist the title leads straight into the first level.
    title.sceneName = "Level1";
  });
  registerLevelScenes(world);
}
