/*
 * Creates the managers the first scene holds and registers the game's scenes, after the advert
 * service, train pictures and focus sprite have been set up. The settings supply the advert id and
 * can switch adverts off.
 */
#include "frontend/GameScenes.h"

#include "ads/AdServiceManager.h"
#include "ads/HouseAdService.h"
#include "audio/GameSounds.h"
#include "core/GameSettings.h"
#include "core/GameManager.h"
#include "frontend/FrontEndScenes.h"
#include "frontend/TrainPictures.h"
#include "platform/ui/UiSystem.h"
#include "platform/engine/World.h"
#include "play/LevelScenes.h"
#include "play/RaceScene.h"

void createPersistentObjects(rh::World& world, bool directStart) {
  world.createObject("GameManager").addComponent<GameManager>();
  createAudioManager(world);
  auto& ads = world.createObject("AdServiceManager").addComponent<AdServiceManager>();
  ads.gameId = GameSettings::get().adsGameId;
  // The flag is inverted: buildTitle passes true, so a run from the title starts without a banner.
  ads.showBannerOnStart = !directStart;
}

void registerGameScenes(rh::World& world, bool adsAllowed) {
  HouseAdService::install(world, adsAllowed && GameSettings::get().adsEnabled);
  TrainPictures::registerAll();
  rh::UiSystem::setFocusSprite("FocusRing");
  registerFrontEndScenes(world);
  registerLevelScenes(world);
  registerEndlessScene(world);
  registerRaceScene(world);
}
