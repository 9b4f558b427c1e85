// Railhead: the game's entry point.
#include <cstdio>
#include <future>

#include "ads/AdVerbs.h"
#include "content/GameContent.h"
#include "core/GlobalVariablesTrace.h"
#include "demo/EngineDemo.h"
#include "demo/RenderDemo.h"
#include "demo/UiDemo.h"
#include "frontend/FrontEndBenchmark.h"
#include "frontend/GameScenes.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/Bitmap.h"
#include "platform/runner/App.h"
#include "play/GamePlayTrace.h"
#include "presentation/GizmoOverlay.h"
#include "play/Autopilot.h"
#include "play/LevelBenchmark.h"
#include "play/LevelCheck.h"
#include "play/LevelScenes.h"
#include "play/RaceDirector.h"
#include "play/TrafficTrace.h"
#include "play/TutorialTrace.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = rh::parseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return error.rfind("usage:", 0) == 0 ? 0 : 2;
  }
  rh::App app(*options);
  // The title's backdrop is the one picture that takes a while to paint: it is
  // made while the window opens, so the title is drawn as soon as there is one.
  std::future<void> titlePictures;
  app.setSetup([&titlePictures](rh::App& a) {
    rh::registerGameContent();
    const bool toTitle = a.options().scene.empty() || a.options().scene == kFirstScene;
    if (toTitle && !a.options().headless && !a.options().checkLevels)
      titlePictures = std::async(std::launch::async, [] { rh::SpriteRegistry::shared().get("TitleBackdrop"); });
    registerGlobalVariables();
    registerGamePlayVariables();
    if (a.options().autopilot) Autopilot::registerVariables();
    RaceDirector::registerVariables();
    registerTutorialVariables();
    registerTrafficVariables();
    rh::registerEngineDemo(a.world());
    rh::registerUiDemo(a.world());
    rh::registerRenderDemo(a.world());
    registerGameScenes(a.world(), !a.options().noAds);
    addAdVerbs(a.verbs());
    // A level file given by its path is a scene of that name.
    const std::string& scene = a.options().scene;
    if (scene.size() > 5 && scene.compare(scene.size() - 5, 5, ".json") == 0) registerLevelScene(a.world(), scene, scene);
  });
  app.setBoot([](rh::App& a) {
    // The first scene holds the long-lived managers; a run that starts
    // elsewhere gets them first, as a player's run would.
    if (!a.options().scene.empty() && a.options().scene != kFirstScene) createPersistentObjects(a.world(), true);
    if (a.options().autopilot) Autopilot::install(a.world());
    // G or F3 shows the overlay in any run.
    GizmoOverlay::install(a.world(), a.options().gizmos);
  });
  app.setBench([](rh::App& a) {
    const std::string& scene = a.options().scene;
    return scene == kFirstScene || scene == "LoadingPage" ? runFrontEndBenchmark(a) : runLevelBenchmark(a);
  });
  app.setLevelCheck([](rh::App& a) {
    createPersistentObjects(a.world());
    return runLevelCheck(a.world());
  });
  app.setDefaultScene(kFirstScene);
  return app.run();
}
