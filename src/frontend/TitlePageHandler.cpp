#include "frontend/TitlePageHandler.h"

#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"

TitlePageHandler* TitlePageHandler::Instance() { return rh::InstanceOf<TitlePageHandler>::get(); }

void TitlePageHandler::onStart() { startSequence(RequestToLoadNextScene(loadTime)); }

rh::Sequence TitlePageHandler::RequestToLoadNextScene(float lTime) {
  co_await rh::waitSeconds(lTime);
  world().loadScene(sceneName);
}
