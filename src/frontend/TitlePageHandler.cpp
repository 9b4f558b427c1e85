#include "frontend/TitlePageHandler.h"

#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"

TitlePageHandler* TitlePageHandler::Instance() { return rh::InstanceOf<TitlePageHandler>::get(); }

void TitlePageHandler::onStart() { startSequence(RequestToLoadNextScene(loadTime)); }

rh::Sequence TitlePageHandler::RequestToLoadNextScene(float lTime) {
  co_await rh::waitSeconds(lTime);
  // The scene's own error says what is broken; from the title there is
  // nowhere else to go, and a title page held for ever helps nobody.
  if (!world().loadScene(sceneName)) {
    rh::Log::error("The game cannot go on: '" + sceneName + "' could not be loaded");
    world().requestQuit(1);
  }
}
