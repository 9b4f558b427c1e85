#include "play/RaceScene.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "content/AssetFolder.h"
#include "content/level/LevelLoader.h"
#include "content/ui/UiLayout.h"
#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "play/LevelBuilder.h"
#include "play/LevelLayout.h"
#include "play/OtherTrains.h"
#include "play/RaceDirector.h"
#include "play/RaceRival.h"
#include "train/TrainCatalog.h"

namespace {

// The multiplayer page's index in the menu, to come back to.
constexpr int kMultiplayerPage = 4;

struct Checked {
  LevelDefinitionPtr level;
  std::vector<TrainInfo> trains;
};

int chosenRoute() { return std::clamp(GlobalVariables::iRaceRoute, 1, kRaceRoutes); }

std::optional<std::string> read(Checked& out) {
  out = {};
  const std::string path = racePath(chosenRoute());
  std::string error;
  out.level = LevelLoader::load(path, error);
  if (!out.level) return error;
  if (out.level->sideTracks.empty()) {
    out = {};
    return path + ": a race route needs a side track for the rival (\"sideTracks\")";
  }
  out.trains = TrainCatalog::load(TrainCatalog::path(), error);
  if (out.trains.empty()) return error;
  for (const char* ui : {"hud", "race"})
    if (!UiLayout::check(UiLayout::path(ui), error)) {
      out = {};
      return error;
    }
  return std::nullopt;
}

rh::GameObject* named(rh::GameObject& root, const std::string& name) {
  if (root.name() == name) return &root;
  for (rh::Transform* child : root.transform().children())
    if (rh::GameObject* found = named(child->gameObject(), name)) return found;
  return nullptr;
}

template <class T>
T* part(rh::GameObject& root, const std::string& name) {
  rh::GameObject* o = named(root, name);
  return o ? o->getComponent<T>() : nullptr;
}

void buildRace(rh::World& w, const LevelDefinitionPtr& level, int route) {
  const LevelLayout* layout = LevelLayout::Instance();
  rh::GameObject& train = w.createObject("RaceRival");
  auto paint = std::make_shared<rh::Material>("RivalPaint", rh::Color{1, 1, 1, 1});
  train.addComponent<rh::MeshRenderer>(std::make_shared<const rh::MeshData>(OtherTrains::locomotiveMesh()), paint);
  auto& rival = train.addComponent<RaceRival>();
  rival.level = level;
  rival.origin = layout ? layout->origin : rh::Vec3(0, 0, 0);
  // Side by side with the player's engine at the start.
  rival.at = level->trainStart;
  rival.place();

  rh::GameObject& ui = w.createObject("RaceUI");
  std::string error;
  if (!UiLayout::build(w, &ui.transform(), UiLayout::path("race"), {}, error))
    rh::Log::error("Interface 'race' couldn't be built: " + error);
  auto& director = w.createObject("RaceDirector").addComponent<RaceDirector>();
  director.level = level;
  director.route = route;
  director.rival = &rival;
  director.statusText = part<rh::Text>(ui, "RaceStatusText");
  director.resultPanel = part<rh::Canvas>(ui, "RaceResult");
  director.resultTitle = part<rh::Text>(ui, "RaceResultTitleLabel");
  director.playerTimeText = part<rh::Text>(ui, "RacePlayerTime");
  director.rivalTimeText = part<rh::Text>(ui, "RaceRivalTime");
  director.bestTimeText = part<rh::Text>(ui, "RaceBestTime");
  if (auto* again = part<rh::Button>(ui, "RaceAgain"))
    again->listen(rh::PointerEventType::Click, [&w](const rh::PointerEvent&) { w.loadScene(kRaceScene); });
  if (auto* menu = part<rh::Button>(ui, "RaceMenu"))
    menu->listen(rh::PointerEventType::Click, [&w](const rh::PointerEvent&) {
      GlobalVariables::iMenuEnableIndex = kMultiplayerPage;
      w.loadScene("GameUI");
    });
}

}  // namespace

std::string racePath(int route) { return assetFolder() + "/races/Race" + std::to_string(route) + ".json"; }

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
        Checked taken = std::move(*checked);
        *checked = {};
        const int route = chosenRoute();
        rh::Log::info("Race: route " + std::to_string(route) + " (" + taken.level->title + ")");
        LevelBuilder::build(b, taken.level, taken.trains);
        rh::World& w = b.world;
        b.step([&w, level = taken.level, route] { buildRace(w, level, route); });
      },
      [checked](const std::string&) { return read(*checked); });
}
