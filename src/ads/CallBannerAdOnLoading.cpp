/*
 * Goes straight to the world's advert service, and does nothing without one.
 */
#include "ads/CallBannerAdOnLoading.h"

#include "ads/AdService.h"
#include "platform/engine/World.h"

void CallBannerAdOnLoading::onStart() {
  if (AdService* s = AdService::of(world())) s->showBannerTop();
}
