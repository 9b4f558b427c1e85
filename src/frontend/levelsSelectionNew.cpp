/*
 * Passes levelNumber to the level page first and makes the two ad calls after it; either part is
 * skipped when its singleton is absent.
 */
#include "frontend/levelsSelectionNew.h"

#include "ads/AdServiceManager.h"
#include "frontend/LevelSelectionHandler.h"
#include "platform/engine/Log.h"

void levelsSelectionNew::registerMethods(rh::Methods<levelsSelectionNew>& m) {
  m.add("StartLevel", &levelsSelectionNew::StartLevel);
}

void levelsSelectionNew::StartLevel() {
  rh::Log::info("Play Level" + levelNumber);
  if (LevelSelectionHandler* page = LevelSelectionHandler::Instance()) page->OnLevelClick(levelNumber);
  if (AdServiceManager* ads = AdServiceManager::Instance()) {
    ads->HideBannerAds();
    ads->ShowInterstitialsOnLoading();
  }
}
