#include "play/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "audio/GameSounds.h"
#include "audio/SoundController.h"
#include "cameras/CameraSmoothFollowWithRotation.h"
#include "cameras/PhotoMode.h"
#include "content/level/LevelMaterials.h"
#include "content/level/LevelScenery.h"
#include "content/level/SceneryStreamer.h"
#include "content/ui/UiLayout.h"
#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "play/CatchTrainHandler.h"
#include "play/GamePlayManager.h"
#include "play/GameTimerHandler.h"
#include "play/LevelData.h"
#include "play/LevelEnabler.h"
#include "play/LevelLayout.h"
#include "play/CrossingTraffic.h"
#include "play/LevelManager.h"
#include "play/OtherTrains.h"
#include "play/PatternBuilder.h"
#include "play/StationPeople.h"
#include "play/TrackVolumes.h"
#include "play/TutorialLevel.h"
#include "presentation/ButtonAnims.h"
#include "presentation/DesktopControls.h"
#include "presentation/ResultStars.h"
#include "presentation/PointerHandler.h"
#include "presentation/WeatherEffect.h"
#include "train/HornCheckScript.h"
#include "train/InstructionHandler.h"
#include "train/PatternManager.h"
#include "train/TrainBreakScript.h"
#include "train/TrainDirectionChangeController.h"
#include "train/TrainManager.h"
#include "train/TrainTemplates.h"

using rh::GameObject;
using rh::Vec3;

namespace {

// The sun of a level's sky: shining along its forward axis, from the sky down onto the land.
rh::Light& addSun(rh::World& world, rh::Transform& parent, const EnvironmentInfo& env) {
  GameObject& sunObject = world.createObject("Sun", &parent);
  const float el = glm::radians(env.sunElevation), az = glm::radians(env.sunAzimuth);
  const Vec3 towardsSun{std::cos(el) * std::sin(az), std::sin(el), std::cos(el) * std::cos(az)};
  sunObject.transform().setRotation(rh::lookRotation(-towardsSun, rh::kForward));
  auto& sun = sunObject.addComponent<rh::Light>();
  sun.type = rh::LightType::Directional;
  sun.color = env.sunColor;
  sun.intensity = env.sunIntensity;
  return sun;
}

// Nothing is drawn where the fog leaves less than 3% of it to see: the sky's
// own haze takes over there.
float farClipFor(const EnvironmentInfo& env) {
  const float fogged = env.fogDensity > 0 ? std::sqrt(-std::log(0.03f)) / env.fogDensity : 1e9f;
  return std::clamp(fogged, 300.f, 1600.f);
}

void environment(rh::World& world, const EnvironmentInfo& env, const LevelMaterials& materials, bool withSun = true) {
  GameObject& o = world.createObject("Environment");
  auto& settings = o.addComponent<rh::RenderSettings>();
  settings.ambientLight = env.ambient;
  settings.fog = true;
  settings.fogMode = rh::FogMode::ExponentialSquared;
  settings.fogColor = env.fogColor;
  settings.fogDensity = env.fogDensity;
  settings.skybox = materials.sky;
  if (withSun) settings.sun = &addSun(world, o.transform(), env);
}

// Interface elements that carry a game behaviour, by the name the layout gives it.
void attachBehaviour(GameObject& element, const std::string& behaviour) {
  if (behaviour == "brake") {
    element.addComponent<TrainBreakScript>();
  } else if (behaviour == "reverse") {
    auto& r = element.addComponent<TrainBreakScript>();
    r.isReverse = true;
    r.ReverseButtons = {"RoundButtonOrange", "RoundButtonGrey"};
  } else if (behaviour == "horn") {
    element.addComponent<HornCheckScript>();
  } else if (behaviour == "instructions") {
    element.addComponent<InstructionHandler>();
  } else if (behaviour == "timer") {
    element.addComponent<GameTimerHandler>();
  } else if (behaviour == "stars") {
    element.addComponent<ResultStars>();
  } else if (behaviour == "openRate" || behaviour == "openShare") {
    // The level-complete pop-up's doors to the rate and share pop-ups: bound
    // here, as no router has a row for them.
    if (auto* button = element.getComponent<rh::Button>())
      button->listen(rh::PointerEventType::Click, [rate = behaviour == "openRate"](const rh::PointerEvent&) {
        GamePlayManager* director = GamePlayManager::Instance();
        if (!director || GlobalVariables::mGameState != eGAME_STATE::LevelComplete) return;
        if (SoundController* s = SoundController::Instance()) s->OnButtonClick();
        rate ? director->OnShowRatePopUp() : director->OnSharePopUp();
      });
  } else if (behaviour == "photo") {
    // The pause panel's photo button and the photo canvas's own: bound here,
    // as they act while the game is frozen and no router has a row for them.
    if (auto* button = element.getComponent<rh::Button>())
      button->listen(rh::PointerEventType::Click, [&world = element.world(), name = element.name()](const rh::PointerEvent&) {
        PhotoMode* photo = PhotoMode::Instance(world);
        if (!photo) return;
        if (name == "Photo" && GlobalVariables::mGameState != eGAME_STATE::Pause) return;
        if (SoundController* s = SoundController::Instance()) s->OnButtonClick();
        photo->OnButton(name);
      });
  } else if (behaviour == "routePointer") {
    // The marker climbs the strip it sits on, from its bottom edge to its top.
    auto& progress = element.addComponent<PointerHandler>();
    progress._pointerPlayer = element.getComponent<rh::RectTransform>();
    if (rh::Transform* strip = element.transform().parent())
      if (auto* rect = strip->gameObject().getComponent<rh::RectTransform>()) progress.pointerToTravel = rect->sizeDelta.y;
  } else if (behaviour == "direction") {
    element.addComponent<TrainDirectionChangeController>();
  } else {
    rh::Log::warning("hud layout: element '" + element.name() + "' asks for an unknown behaviour '" + behaviour + "'");
  }
}

}  // namespace

namespace {

// What the steps of one build share, alive from the first step to the last.
struct Work {
  LevelDefinitionPtr levelPtr;
  std::vector<TrainInfo> trains;
  LevelMaterials materials;
  float farClip = 1600.f;
  std::shared_ptr<const LevelScenery> scenery;
  SceneryStreamer* streamer = nullptr;  // on the scene's "Scenery", which lives as long as the build
  std::set<MeshBins::Area> firstAreas;  // what the first frame shows, made before the scene has it
  MeshBins firstMeshes;
  LevelBuilder::Stats stats;
  // The endless track: its patterns (the train starts on the one in levelPtr) and their manager.
  std::vector<LevelDefinitionPtr> patterns;
  PatternManager* patternManager = nullptr;
};

// The level's own objects, its interface, its director and its trains.
void finish(rh::World& world, Work& work) {
  const LevelDefinition& level = *work.levelPtr;
  const LevelDefinitionPtr& levelPtr = work.levelPtr;
  const LevelMaterials& materials = work.materials;
  const std::vector<TrainInfo>& trains = work.trains;
  const float farClip = work.farClip;
  const bool endless = !work.patterns.empty();
  // The endless track's patterns bring their own stations and people.
  if (!endless) {
    const StationPeople::Stats people = StationPeople::build(world, level, materials.painted);
    rh::Log::info("Stations: " + std::to_string(people.figures) + " people of " + std::to_string(people.vertices) +
                  " vertices in one batch");
  }

  // ---- the level's own objects -----------------------------------------------------
  GameObject& dataObject = world.createObject("LevelData");
  dataObject.addComponent<LevelData>()._levelInfo = level.levelInfo;
  dataObject.addComponent<LevelLayout>().definition = levelPtr;
  for (size_t i = 0; i < level.viewpoints.size(); ++i) {
    GameObject& p = world.createObject("Pos" + std::to_string(i + 1));
    p.transform().setPosition(level.viewpoints[i].position);
    p.transform().lookAt(level.viewpoints[i].lookAt);
  }
  // Hidden by the director at the start; shown by the level's weather volumes
  // (on the endless track, by the chance each pattern has).
  GameObject& snow = world.createObject("Snow");
  GameObject& rain = world.createObject("Rain_Drop");
  WeatherEffect::build(world, snow, WeatherEffect::Kind::Snow);
  WeatherEffect::build(world, rain, WeatherEffect::Kind::Rain);
  if (work.patternManager) work.patternManager->particles = {&snow, &rain};

  GameObject& cameraObject = world.createObject("Main Camera");
  cameraObject.setTag("MainCamera");
  if (!level.viewpoints.empty()) {
    cameraObject.transform().setPosition(level.viewpoints[0].position);
    cameraObject.transform().lookAt(level.viewpoints[0].lookAt);
  }
  auto& camera = cameraObject.addComponent<rh::Camera>();
  camera.fieldOfView = 55;
  camera.nearClip = 0.3f;
  camera.farClip = farClip;
  camera.backgroundColor = level.environment.fogColor;
  auto& follow = cameraObject.addComponent<CameraSmoothFollowWithRotation>();
  follow.setEnabled(false);  // the train manager switches it on once the train exists

  // ---- the interface -------------------------------------------------------------------
  GameObject& ui = world.createObject("UI");
  std::string error;
  const bool hud = UiLayout::build(
      world, &ui.transform(), UiLayout::path("hud"),
      [](GameObject& element, const std::string& behaviour, const rh::DataReader&) { attachBehaviour(element, behaviour); },
      error);
  if (!hud) rh::Log::error("The level's interface could not be built: " + error);
  if (GameObject* reverse = world.find("Reverse", true))
    if (auto* script = reverse->getComponent<TrainBreakScript>()) script->reverseIndication = world.find("ReverseMarker", true);

  // The route's end for the progress pointer: where the train stops at the
  // last station.
  if (PointerHandler* progress = PointerHandler::Instance(world); progress && !endless && !level.stations.empty()) {
    const StationPlace& last = level.stations.back();
    GameObject& end = world.createObject("RouteEnd");
    end.transform().setPosition(level.track.pointAt(last.stopAt > 0 ? last.stopAt : last.at).position);
    progress->finalPosition = &end;
  }

  // ---- the director and its helpers ------------------------------------------------------
  GameObject& director = world.createObject("Level");
  auto& gameplay = director.addComponent<GamePlayManager>();
  if (GameObject* popUp = world.find("TutorialComplete", true)) gameplay._TutorialComplete = popUp->getComponent<ButtonAnims>();
  director.addComponent<LevelEnabler>();
  auto& boarding = director.addComponent<CatchTrainHandler>();
  boarding.btnDoor = {world.find("DoorOpen", true), world.find("DoorClose", true)};
  director.addComponent<DesktopControls>();
  if (level.tutorial) director.addComponent<TutorialLevel>();
  auto& photo = director.addComponent<PhotoMode>();
  if (GameObject* photoCanvas = world.find("PhotoModeCanvas", true)) photo.photoCanvas = photoCanvas->getComponent<rh::Canvas>();
  createSoundController(world, &director.transform());

  // ---- the trains ------------------------------------------------------------------------
  GameObject& templates = world.createObject("TrainTemplates");
  const std::vector<GameObject*> made = TrainTemplates::build(world, &templates.transform(), trains, materials);
  GameObject& start = world.createObject("TrainStartPoint");
  const rh::RailPoint at = level.track.pointAt(level.trainStart);
  start.transform().setPositionAndRotation(at.position, rh::lookRotation(at.tangent, rh::kUp));
  GameObject& managerObject = world.createObject("TrainManager");
  auto& manager = managerObject.addComponent<TrainManager>();
  for (GameObject* t : made) manager._DiffTrains.emplace_back(t);
  manager._trainPos = &start;
  manager._smoothFollow = &follow;
}

}  // namespace

void LevelBuilder::build(rh::SceneBuild& b, const LevelDefinitionPtr& levelPtr, const std::vector<TrainInfo>& trains,
                         std::function<void(const Stats&)> built) {
  // Each step is a frame of an asynchronous load: the loading page keeps
  // moving while the land, the line and the scenery are made.
  auto work = std::make_shared<Work>();
  work->levelPtr = levelPtr;
  work->trains = trains;
  rh::World& world = b.world;
  b.step([&world, work] {
    const LevelDefinition& level = *work->levelPtr;
    if (!rh::PhysicsSystem::of(world)) world.addSystem(std::make_unique<rh::PhysicsSystem>());
    rh::TweenSystem::install(world);
    rh::UiSystem::install(world);
    // A numbered level is played as itself, whatever was played before it.
    GlobalVariables::isEndlessMode = false;
    work->materials = LevelMaterials::make(level.environment);
    environment(world, level.environment, work->materials);
    work->farClip = farClipFor(level.environment);
  });
  // ---- the land, the line and what stands by it ------------------------------------
  // What the first frame shows: around the train and around the first view,
  // made off the frame's thread (a loading page keeps moving meanwhile); the
  // rest follows the camera once the level runs (with a window: a run that
  // draws nothing needs no land ahead).
  b.background([work] {
    work->scenery = std::make_shared<const LevelScenery>(work->levelPtr, work->materials);
    const LevelDefinition& level = *work->levelPtr;
    std::vector<Vec3> around = {level.track.pointAt(level.trainStart).position};
    if (!level.viewpoints.empty()) around.push_back(level.viewpoints[0].position);
    work->firstAreas = SceneryStreamer::areasAround(*work->scenery, work->farClip, around);
    work->firstMeshes = SceneryStreamer::make(*work->scenery, work->firstAreas);
  });
  b.step([&world, work] {
    GameObject& sceneryRoot = world.createObject("Scenery");
    work->streamer = &sceneryRoot.addComponent<SceneryStreamer>();
    work->streamer->scenery = work->scenery;
    work->streamer->radius = work->farClip;
    work->streamer->followCamera = rh::RenderSystem::of(world) != nullptr;
    work->stats.staticPieces = work->streamer->put(work->firstMeshes, work->firstAreas);
    work->firstMeshes = {};
    work->stats.triangles = work->streamer->trianglesBuilt();
    work->stats.areas = work->streamer->areasBuilt();
  });
  b.step([&world, work] {
    const LevelDefinition& level = *work->levelPtr;
    const TrackBuilder::Built rails = work->scenery->track().buildRails(world, nullptr);
    GameObject& places = world.createObject("TrackSide");
    const TrackSideBuilder::Markers markers = work->scenery->side().buildMarkers(world, &places.transform());
    const CrossingTraffic::Built traffic = CrossingTraffic::build(world, level, work->scenery->side(), work->materials);
    TrackVolumes::build(world, level, work->materials, rails, markers, OtherTrains::build(world, level, work->materials),
                        traffic);
  });
  b.step([&world, work, built = std::move(built)] {
    finish(world, *work);
    if (built) built(work->stats);
  });
}


void LevelBuilder::buildEndless(rh::SceneBuild& b, const std::vector<LevelDefinitionPtr>& patterns,
                                const std::vector<TrainInfo>& trains, std::function<void(const Stats&)> built) {
  auto work = std::make_shared<Work>();
  work->patterns = patterns;
  work->trains = trains;
  rh::World& world = b.world;
  constexpr int kStart = 2;  // the pattern the train starts on
  work->levelPtr = patterns.at(kStart);
  b.step([&world, work] {
    GlobalVariables::isEndlessMode = true;
    if (!rh::PhysicsSystem::of(world)) world.addSystem(std::make_unique<rh::PhysicsSystem>());
    rh::TweenSystem::install(world);
    rh::UiSystem::install(world);
    const EnvironmentInfo& start = work->levelPtr->environment;
    work->materials = LevelMaterials::make(start);
    environment(world, start, work->materials, false);
    // The view reaches no farther than the haziest pattern's: the land ahead
    // is there before it can be seen.
    work->farClip = 1600.f;
    for (const LevelDefinitionPtr& p : work->patterns) work->farClip = std::min(work->farClip, farClipFor(p->environment));
    // The run's own records (the director reads them at the start); each pattern keeps its own.
    world.createObject("LevelManager").addComponent<LevelManager>();
    GameObject& managerObject = world.createObject("PatternManager");
    work->patternManager = &managerObject.addComponent<PatternManager>();
    GameObject* environmentObject = world.find("Environment");
    for (size_t i = 0; i < work->patterns.size(); ++i) {
      const EnvironmentInfo& env = work->patterns[i]->environment;
      GameObject& set = world.createObject("Lights" + std::to_string(i + 1), environmentObject ? &environmentObject->transform() : nullptr);
      addSun(world, set.transform(), env);
      work->patternManager->lights.emplace_back(&set);
      work->patternManager->skyboxes.push_back(LevelMaterials::make(env).sky);
      work->patternManager->looks.push_back({env.ambient, env.fogColor, env.fogDensity});
    }
  });
  for (size_t i = 0; i < patterns.size(); ++i)
    b.step([&world, work, i] {
      const LevelDefinitionPtr& pattern = work->patterns[i];
      const LevelMaterials materials = LevelMaterials::make(pattern->environment);
      auto scenery = std::make_shared<const LevelScenery>(pattern, materials);
      const PatternBuilder::Built made =
          PatternBuilder::build(world, static_cast<int>(i) + 1, pattern, scenery, materials, work->farClip);
      work->patternManager->Patterns.emplace_back(made.script);
      work->patternManager->definitions.push_back(pattern);
      if (static_cast<int>(i) != kStart) return;
      work->scenery = scenery;
      work->streamer = made.streamer;
      std::vector<Vec3> around{pattern->track.pointAt(pattern->trainStart).position};
      if (!pattern->viewpoints.empty()) around.push_back(pattern->viewpoints[0].position);
      work->stats.staticPieces = made.streamer->buildNow(around);
      work->stats.triangles = made.streamer->trianglesBuilt();
      work->stats.areas = made.streamer->areasBuilt();
    });
  b.step([&world, work, built = std::move(built)] {
    finish(world, *work);
    // The run's countdown, set in the scene (the endless start-up leaves it be):
    // the start pattern's time, for driving only, as the stations stop it.
    if (GameTimerHandler* timer = world.findObjectOfType<GameTimerHandler>(true))
      if (!work->levelPtr->levelInfo.empty()) timer->mf_LevelCompleteTimer = static_cast<float>(work->levelPtr->levelInfo.front()._LevelSec);
    if (built) built(work->stats);
  });
}
