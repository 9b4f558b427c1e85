/*
 * Registers the race scene and puts a race on top of an ordinary level. A check reads the route,
 * the trains and the interface layouts first and leaves the level and trains for the build to take
 * over. The build makes the level, then in a further step adds the rival, the race's interface and
 * the RaceDirector, tied together by the object names in the layout. The start card's buttons
 * decide the rest: with two players the screen is split before the director is told, since its
 * countdown begins with that answer.
 */
#include "play/RaceScene.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "content/level/LevelLoader.h"
#include "content/ui/UiLayout.h"
#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "cameras/CameraSmoothFollowWithRotation.h"
#include "play/Autopilot.h"
#include "play/GamePlayManager.h"
#include "play/LevelBuilder.h"
#include "play/LevelLayout.h"
#include "play/OtherTrains.h"
#include "play/RaceDirector.h"
#include "play/RaceRival.h"
#include "play/RaceSplitSide.h"
#include "presentation/DesktopControls.h"
#include "train/TrainMovementScript.h"
#include "train/TrainCatalog.h"

namespace {

// The multiplayer page's index in the menu, to come back to.
constexpr int kMultiplayerPage = 4;

// What the check has loaded, kept for the build that follows so the files needn't be read twice.
struct Checked {
  LevelDefinitionPtr level;
  std::vector<TrainInfo> trains;
};

// A route number outside the range falls to the nearest valid one: 0 gives route 1.
int chosenRoute() { return std::clamp(GlobalVariables::iRaceRoute, 1, kRaceRoutes); }

// Returns nothing when all is well, otherwise the message to show.
std::optional<std::string> read(Checked& out) {
  out = {};
  const std::string path = LevelLoader::racePath(chosenRoute());
  std::string error;
  out.level = LevelLoader::load(path, error);
  if (!out.level) return error;
  // The rival runs on the first side track; without one RaceRival::place() would have nowhere to
  // put it.
  if (out.level->sideTracks.empty()) {
    out = {};
    return path + ": a race route needs a side track for the rival (\"sideTracks\")";
  }
  out.trains = TrainCatalog::load(TrainCatalog::path(), error);
  if (out.trains.empty()) return error;
  // The layouts are just checked here and built later, so a fault in them shows before the scene
  // is begun.
  for (const char* ui : {"hud", "race"})
    if (!UiLayout::check(UiLayout::path(ui), error)) {
      out = {};
      return error;
    }
  return std::nullopt;
}

// Searches depth first, starting with the root itself, and takes the first match; a name used
// twice in a layout gives the earlier object. Null when there is none.
rh::GameObject* named(rh::GameObject& root, const std::string& name) {
  if (root.name() == name) return &root;
  for (rh::Transform* child : root.transform().children())
    if (rh::GameObject* found = named(child->gameObject(), name)) return found;
  return nullptr;
}

// Null both when the object is missing and when it lacks the component. The director tests its
// texts and panel before each use, so a layout may leave some out.
template <class T>
T* part(rh::GameObject& root, const std::string& name) {
  rh::GameObject* o = named(root, name);
  return o ? o->getComponent<T>() : nullptr;
}

// Doesn't place the locomotive: the caller first settles which line it runs on, then calls
// place().
RaceRival& locomotive(rh::World& w, const LevelDefinitionPtr& level, const char* name, rh::Color paint) {
  const LevelLayout* layout = LevelLayout::Instance();
  rh::GameObject& train = w.createObject(name);
  train.addComponent<rh::MeshRenderer>(std::make_shared<const rh::MeshData>(OtherTrains::locomotiveMesh()),
                                       std::make_shared<rh::Material>(std::string(name) + "Paint", paint));
  auto& engine = train.addComponent<RaceRival>();
  engine.level = level;
  engine.origin = layout ? layout->origin : rh::Vec3(0, 0, 0);
  // Side by side with the level's train at the start.
  engine.at = level->trainStart;
  return engine;
}

// Climbs to the topmost parent, so that switching it off takes the whole train and not just the
// object that carries the script.
rh::Transform& rootOf(rh::Transform& t) { return t.parent() ? rootOf(*t.parent()) : t; }

// Two players: the level's train and its driving screen stand aside; each
// half of the screen gets a locomotive, a camera and controls of its own.
// The level's camera becomes the left half's.
void splitScreen(rh::World& w, RaceDirector& director, rh::GameObject& ui) {
  if (TrainMovementScript* train = TrainMovementScript::Instance()) rootOf(train->transform()).gameObject().setActive(false);
  if (rh::GameObject* hud = w.find("UI")) hud->setActive(false);
  if (DesktopControls* keys = DesktopControls::Instance()) keys->setEnabled(false);
  RaceRival* right = director.rival.get();
  rh::Camera* left = rh::Camera::main();
  if (!right || !left) return;
  // This camera is handed to the left half's RaceSplitSide below, so its follow script is switched
  // off first.
  if (auto* follow = left->gameObject().getComponent<CameraSmoothFollowWithRotation>()) follow->setEnabled(false);
  RaceRival& first = locomotive(w, director.level, "RacePlayer1", {1.f, 0.62f, 0.45f, 1});
  // Set before place(), which would otherwise put it on the side track, on top of the other
  // locomotive.
  first.mainLine = true;
  first.place();
  // The director starts this one at the end of the count and reads the left side's position and
  // speed from it.
  director.first = &first;
  // Under the autopilot both drive themselves, as the rival does.
  const bool byHand = Autopilot::Instance() == nullptr;
  first.humanDriven = right->humanDriven = byHand;

  rh::GameObject& secondObject = w.createObject("Camera2");
  auto& second = secondObject.addComponent<rh::Camera>();
  // Copies the level camera's settings so that both halves show the world alike.
  second.fieldOfView = left->fieldOfView;
  second.nearClip = left->nearClip;
  second.farClip = left->farClip;
  second.layerCullDistances = left->layerCullDistances;
  second.cullingMask = left->cullingMask;
  second.backgroundColor = left->backgroundColor;
  // Left edge, bottom edge, width and height as fractions of the screen: each camera gets half the
  // width and the full height.
  left->viewport = {0, 0, 0.5f, 1};
  second.viewport = {0.5f, 0, 0.5f, 1};

  rh::Camera* cameras[] = {left, &second};
  RaceRival* cabs[] = {&first, right};
  for (int i = 0; i < 2; ++i) {
    // Index 0 is the left half and player 1, as in the director. The layout's parts are found by
    // this prefix, such as "Side1Lever" and "Side2Brake".
    const std::string p = "Side" + std::to_string(i + 1);
    auto& side = w.createObject("Race" + p).addComponent<RaceSplitSide>();
    side.cab = cabs[i];
    side.camera = cameras[i];
    side.lever = part<rh::Slider>(ui, p + "Lever");
    side.brakeButton = named(ui, p + "Brake");
    side.speedText = part<rh::Text>(ui, p + "Speed");
    side.stopText = part<rh::Text>(ui, p + "Stop");
    side.keys = RaceSplitSide::keysOf(i);
  }
  if (auto* split = part<rh::Canvas>(ui, "RaceSplit")) split->setEnabled(true);
}

void buildRace(rh::World& w, const LevelDefinitionPtr& level, int route) {
  RaceRival& rival = locomotive(w, level, "RaceRival", {1, 1, 1, 1});
  rival.place();

  // The race's result is the one end screen.
  if (GamePlayManager* gameplay = GamePlayManager::Instance()) gameplay->levelEndPopUps = false;

  rh::GameObject& ui = w.createObject("RaceUI");
  std::string error;
  // A failure is logged and the build goes on: parts that aren't there come back null and their
  // listeners are skipped.
  if (!UiLayout::build(w, &ui.transform(), UiLayout::path("race"), {}, error))
    rh::Log::error("Interface 'race' couldn't be built: " + error);
  auto& director = w.createObject("RaceDirector").addComponent<RaceDirector>();
  // Has to be set before the director's onStart() runs, which makes both lanes from it.
  director.level = level;
  director.route = route;
  director.rival = &rival;
  director.statusText = part<rh::Text>(ui, "RaceStatusText");
  director.resultPanel = part<rh::Canvas>(ui, "RaceResult");
  director.resultTitle = part<rh::Text>(ui, "RaceResultTitleLabel");
  director.playerTimeText = part<rh::Text>(ui, "RacePlayerTime");
  director.rivalTimeText = part<rh::Text>(ui, "RaceRivalTime");
  director.bestTimeText = part<rh::Text>(ui, "RaceBestTime");
  // The start card: one player against the rival, or two on a split screen.
  auto answer = [&w, judge = rh::Ref<RaceDirector>(&director), layout = rh::ObjectRef(&ui)](int players) {
    // Both are looked up at the click, and the click is ignored if either has gone.
    RaceDirector* d = judge.get();
    rh::GameObject* root = layout.get();
    // A second click must not get through: splitScreen() would create another locomotive and
    // another camera.
    if (!d || !root || d->players != 0) return;
    if (auto* card = part<rh::Canvas>(*root, "RacePlayers")) card->setEnabled(false);
    // Goes before choose(): once `players` is set the count runs, and at its end the director
    // needs `first` to be there.
    if (players == 2) splitScreen(w, *d, *root);
    d->choose(players);
  };
  if (auto* one = part<rh::Button>(ui, "RaceOnePlayer"))
    one->listen(rh::PointerEventType::Click, [answer](const rh::PointerEvent&) { answer(1); });
  if (auto* two = part<rh::Button>(ui, "RaceTwoPlayers"))
    two->listen(rh::PointerEventType::Click, [answer](const rh::PointerEvent&) { answer(2); });
  // Loads the whole scene afresh, so the start card asks again.
  if (auto* again = part<rh::Button>(ui, "RaceAgain"))
    again->listen(rh::PointerEventType::Click, [&w](const rh::PointerEvent&) { w.loadScene(kRaceScene); });
  if (auto* menu = part<rh::Button>(ui, "RaceMenu"))
    menu->listen(rh::PointerEventType::Click, [&w](const rh::PointerEvent&) {
      // Set before the menu is loaded, so that it can open on this page.
      GlobalVariables::iMenuEnableIndex = kMultiplayerPage;
      w.loadScene("GameUI");
    });
}

}  // namespace

// The check and the build share `checked`. A build that finds no level in it does the reading
// itself.
void registerRaceScene(rh::World& world) {
  auto checked = std::make_shared<Checked>();
  world.registerScene(
      kRaceScene,
      [checked](rh::SceneBuild& b) {
        if (!checked->level)
          if (auto error = read(*checked)) {
            rh::Log::error("Scene '" + b.sceneName + "' couldn't be built: " + *error);
            return;
          }
        // Moved out and then cleared, so the level isn't held after the build and the next one
        // reads the route chosen by then.
        Checked taken = std::move(*checked);
        *checked = {};
        const int route = chosenRoute();
        rh::Log::info("Race: route " + std::to_string(route) + " (" + taken.level->title + ")");
        LevelBuilder::build(b, taken.level, taken.trains);
        rh::World& w = b.world;
        // The step takes its own reference to the level, because `taken` is gone once this
        // function returns.
        b.step([&w, level = taken.level, route] { buildRace(w, level, route); });
      },
      [checked](const std::string&) { return read(*checked); });
}
