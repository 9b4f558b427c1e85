/*
 * Builds the title, loading, menu, train selection and level selection scenes and registers them
 * with the world. A builder sets up the shared systems, then the set and camera if it has them,
 * then a layout read from a file, whose elements are looked up by name and handed to page
 * components and button listeners. Those names tie the code to the layout files. The check
 * registered with a scene reads the same files before the switch, and the three larger builders
 * also stop early when their layout fails to build.
 */
#include "frontend/FrontEndScenes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "ads/CallAds.h"
#include "ads/CallBannerAdOnLoading.h"
#include "audio/GameSounds.h"
#include "cameras/LevelSelectionCamera.h"
#include "cameras/MenuCameraRenderer.h"
#include "cameras/MenuCameraSmoothFollow.h"
#include "cameras/MenuPageCamera.h"
#include "cameras/TrainSelectionCamera.h"
#include "content/level/LevelLoader.h"
#include "content/level/LevelMaterials.h"
#include "content/ui/UiLayout.h"
#include "core/GlobalVariables.h"
#include "frontend/GameScenes.h"
#include "frontend/LevelDetailsInLevelSelection.h"
#include "frontend/LevelSelectionHandler.h"
#include "frontend/LevelStripView.h"
#include "frontend/LoadingPage.h"
#include "frontend/MenuHandler.h"
#include "frontend/MenuPageHandler.h"
#include "frontend/ModeSelectionHandler.h"
#include "frontend/MultiplayerSelectionHandler.h"
#include "frontend/RateAndShareKalvor.h"
#include "frontend/SelectionTrainScript.h"
#include "frontend/SettingPageHandler.h"
#include "frontend/ShowcaseSet.h"
#include "frontend/TitlePageHandler.h"
#include "frontend/TrainSelectionHandler.h"
#include "frontend/TrainSelectionObjOnOff.h"
#include "frontend/UIHandler.h"
#include "platform/assets/MeshData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "presentation/ButtonAnims.h"
#include "presentation/ShowcaseTrainMover.h"
#include "presentation/SpriteScaleController.h"
#include "train/TrainCatalog.h"
#include "train/TrainModel.h"

using rh::GameObject;
using rh::Vec3;

namespace {

// ---- shared pieces ----------------------------------------------------------------

// Builds a layout of assets/ui under `parent`; a broken file was refused by the
// scene's check, so a fault here means the file changed under a running game.
bool layout(rh::World& world, rh::Transform* parent, const std::string& name) {
  std::string error;
  if (UiLayout::build(world, parent, UiLayout::path(name), {}, error)) return true;
  // A failure is logged here and passed on as false. The menu, train selection and level selection
  // builders return on it, because they go on to dereference elements that only a built layout
  // holds.
  rh::Log::error("Interface '" + name + "' couldn't be built: " + error);
  return false;
}

// A check that reads the scene's layouts before the running scene goes.
// `withTrains`: the scene shows the trains of the catalogue, whose faults
// would stop every level as well.
rh::SceneCheck checkLayouts(std::vector<std::string> names, bool withTrains = false) {
  // The names are captured by value, since the check runs after this call has returned. A returned
  // message refuses the scene; nullopt lets it through.
  return [names, withTrains](const std::string&) -> std::optional<std::string> {
    std::string error;
    for (const std::string& n : names)
      if (!UiLayout::check(UiLayout::path(n), error)) return error;
    if (withTrains && TrainCatalog::load(TrainCatalog::path(), error).empty()) return error;
    return std::nullopt;
  };
}

// An element of a layout by name. Searched in the tree, not the world: the
// objects of a scene built a step a frame are not found until it is ready.
GameObject* named(GameObject& root, const std::string& name) {
  // Depth first, starting with the root itself: when two elements share a name, the first in child
  // order wins. Pass the page rather than the whole layout where a name may occur twice.
  if (root.name() == name) return &root;
  for (rh::Transform* child : root.transform().children())
    if (GameObject* found = named(child->gameObject(), name)) return found;
  return nullptr;
}

template <class T>
T* part(GameObject& root, const std::string& name) {
  GameObject* o = named(root, name);
  return o ? o->getComponent<T>() : nullptr;
}

// Every button under `root` passes its own name to the page's OnClick.
template <class Page>
void bindButtons(GameObject& root, Page& page) {
  // The page type needs an OnClick that RH_METHOD can bind. A button may be given further
  // listeners afterwards, as the menu does with BTN_SETTING and BTN_BACK.
  for (rh::Button* b : root.getComponentsInChildren<rh::Button>(true))
    b->listen(rh::PointerEventType::Click, page, RH_METHOD(Page, OnClick));
}

// A name missing from the layout is passed over without a message, so renaming a button in the
// file means renaming it here too.
template <class T>
void bindOne(GameObject& root, const std::string& button, T& target, rh::BoundMethod<T> method) {
  if (auto* b = part<rh::Button>(root, button)) b->listen(rh::PointerEventType::Click, target, std::move(method));
}

void commonSystems(rh::World& world) {
  rh::UiSystem::install(world);
  if (!rh::TweenSystem::of(world)) rh::TweenSystem::install(world);
}

// A camera over the whole screen, tagged as the one taps are cast from.
rh::Camera& mainCamera(rh::World& world, const std::string& name) {
  GameObject& o = world.createObject(name);
  o.setTag("MainCamera");
  auto& camera = o.addComponent<rh::Camera>();
  camera.fieldOfView = 42;
  camera.nearClip = 0.3f;
  camera.farClip = 900;
  return camera;
}

// Both `at` and `lookAt` are given in the parent's space, but the turn adds their difference to a
// world position, which agrees only while the parent is neither rotated nor scaled. With `at` {9,
// 3.2, 14} and `lookAt` {-1, 2.2, -4} the marker faces along {-10, -1, -18}.
GameObject& point(rh::World& world, const std::string& name, rh::Transform* parent, Vec3 at, Vec3 lookAt) {
  GameObject& o = world.createObject(name, parent);
  o.transform().setLocalPosition(at);
  o.transform().lookAt(o.transform().position() + (lookAt - at));
  return o;
}

// ---- title and loading ---------------------------------------------------------------

void buildTitle(rh::SceneBuild& b) {
  rh::World& w = b.world;
  // The title is the game's own: the banner waits for the menus.
  createPersistentObjects(w, true);
  commonSystems(w);
  GameObject& ui = w.createObject("TitleUI");
  layout(w, &ui.transform(), "title");
  auto& title = w.createObject("TitlePage").addComponent<TitlePageHandler>();
  title.loadTime = 2.f;
  title.sceneName = "GameUI";
}

// Hints for the wait, one chosen per load.
const std::array<const char*, 5> kTips = {
    "Stop inside the platform markings, or the doors stay shut.",
    "Sound the horn in the horn zones before a crossing.",
    "A red signal costs you: brake in good time.",
    "Keep under the posted limit to earn XP all the way.",
    "Watch a short video in the depot to unlock a train.",
};

void buildLoading(rh::SceneBuild& b) {
  rh::World& w = b.world;
  commonSystems(w);
  GameObject& ui = w.createObject("LoadingUI");
  layout(w, &ui.transform(), "loading");
  auto& page = w.createObject("LoadingPage").addComponent<LoadingPage>();
  page._ProgressBarSlider = part<rh::Image>(ui, "LoadingBar");
  page._train = part<rh::RectTransform>(ui, "LoadingTrain");
  page.gameObject().addComponent<CallBannerAdOnLoading>();
  // The counter is static, so it outlives the scene and the hints come in turn: the first load
  // shows entry 0, the fifth entry 4 and the sixth, by 5 % 5, entry 0 again. It moves on only when
  // the layout has the text.
  static size_t tip = 0;
  if (auto* t = part<rh::Text>(ui, "LoadingTipText")) t->text = kTips[tip++ % kTips.size()];
}

// ---- the menus -------------------------------------------------------------------------

void showPrompt(rh::World& world, const std::string& name) {
  // Unlike the builders this runs on a click, when the scene is ready, so the world's own search
  // can find the prompt. The object and its canvas are switched on separately, as either may be
  // off.
  if (GameObject* o = world.find(name, true)) {
    o->setActive(true);
    if (auto* c = o->getComponent<rh::Canvas>()) c->setEnabled(true);
  }
}

// The chosen train on the first line of the set, its origin at z = -40; null
// with a broken catalogue (the scene's check has said why). `nose` is where
// its front is.
GameObject* showcaseTrain(rh::World& w, GameObject& set, float* nose = nullptr) {
  std::string error;
  const std::vector<TrainInfo> catalogue = TrainCatalog::load(TrainCatalog::path(), error);
  if (catalogue.empty()) return nullptr;
  // The selected index is forced into the catalogue's range: with 5 trains, 7 becomes 4 and -1
  // becomes 0. The empty case has to leave before this, as clamp needs an upper bound no lower
  // than its lower one.
  const size_t i = static_cast<size_t>(std::clamp(GlobalVariables::i_CurrentTrainSelected, 0, static_cast<int>(catalogue.size()) - 1));
  GameObject& holder = w.createObject("ShowcaseTrain", &set.transform());
  holder.transform().setLocalPosition({0, ShowcaseSet::kRailTop, -40});
  TrainModel::build(w, &holder.transform(), catalogue[i], LevelMaterials::make(EnvironmentInfo{}));
  if (nose) *nose = -40 + ShowcaseSet::noseOf(catalogue[i]);
  return &holder;
}

void buildMenu(rh::SceneBuild& b) {
  rh::World& w = b.world;
  commonSystems(w);
  createSoundController(w);
  GameObject& set = ShowcaseSet::build(w, 1);
  GameObject* train = showcaseTrain(w, set);
  auto& camera = mainCamera(w, "MenuCamera");
  camera.gameObject().transform().setPosition({40, 60, -80});
  camera.gameObject().transform().lookAt({0, 2, 0});
  auto& flight = camera.gameObject().addComponent<MenuPageCamera>();
  flight._MenuposTransform = &point(w, "MenuViewpoint", &set.transform(), {9, 3.2f, 14}, {-1, 2.2f, -4});
  flight._SettingsTransform = &point(w, "SettingsViewpoint", &set.transform(), {12, 5.5f, -6}, {0, 2, -22});
  flight._easetype = rh::Ease::EaseInOutSine;
  camera.gameObject().addComponent<MenuCameraRenderer>();
  if (train) {
    auto& mover = train->addComponent<ShowcaseTrainMover>();
    // The mover is added switched off and handed to the camera flight; nothing in this builder
    // starts it. Without a train `_scr` stays unset.
    mover.setEnabled(false);
    flight._scr = &mover;
  }

  GameObject& ui = w.createObject("MenuUI");
  // Going on without a layout would dereference null: MainMenu, SettingsPage, ModeSelectionPage
  // and MultiplayerPage are used below without a test and must exist in the file. Texts, icons and
  // buttons fetched through `part` may be absent.
  if (!layout(w, &ui.transform(), "menu")) return;
  auto& menu = w.createObject("MenuHandler").addComponent<MenuHandler>();
  menu.MainMenu = named(ui, "MainMenu");
  auto& pages = w.createObject("UIHandler").addComponent<UIHandler>();
  pages.navigationTime = 0.25f;

  GameObject& mainPage = *named(ui, "MainMenu");
  auto& mainHandler = mainPage.addComponent<MenuPageHandler>();
  mainHandler._totalCoins = part<rh::Text>(ui, "MainMenuCoinsText");
  bindButtons(mainPage, mainHandler);

  // The settings page is seen from further along the platform, and the
  // main menu again from the usual spot: the page's own buttons cut the view.
  auto viewpoint = [](int id) {
    // The id is captured by value, so each bound method keeps its own: 1 for the settings view, 0
    // for the usual one. The cast is valid because the listener is registered with the camera
    // flight as its target.
    return rh::BoundMethod<MenuPageCamera>{
        [id](rh::Component& c, const rh::MethodArg&) { static_cast<MenuPageCamera&>(c).ChangeCamera(id); }, "ChangeCamera"};
  };
  if (auto* open = part<rh::Button>(mainPage, "BTN_SETTING")) open->listen(rh::PointerEventType::Click, flight, viewpoint(1));

  GameObject& settingsPage = *named(ui, "SettingsPage");
  auto& settings = settingsPage.addComponent<SettingPageHandler>();
  settings._totalCoins = part<rh::Text>(ui, "SettingsCoinsText");
  settings.BTN_SOUND = part<rh::Image>(ui, "BTN_SOUNDIcon");
  bindButtons(settingsPage, settings);
  // Searched under the settings page alone, because `named` stops at the first match and another
  // page may have a back button of the same name.
  if (auto* back = part<rh::Button>(settingsPage, "BTN_BACK")) back->listen(rh::PointerEventType::Click, flight, viewpoint(0));

  GameObject& modePage = *named(ui, "ModeSelectionPage");
  auto& mode = modePage.addComponent<ModeSelectionHandler>();
  mode._totalCoins = part<rh::Text>(ui, "ModeCoinsText");
  bindButtons(modePage, mode);

  GameObject& multiPage = *named(ui, "MultiplayerPage");
  auto& multi = multiPage.addComponent<MultiplayerSelectionHandler>();
  multi._totalCoins = part<rh::Text>(ui, "MultiplayerCoinsText");
  bindButtons(multiPage, multi);
  // Each button is named after the route it picks, as its file calls it.
  for (int route = 1; route <= 3; ++route)
    if (auto* words = part<rh::Text>(multiPage, "BTN_" + std::to_string(route) + "Label")) {
      std::string title = LevelLoader::titleOf(LevelLoader::racePath(route));
      if (title.empty()) title = "ROUTE " + std::to_string(route);
      // toupper is defined only for EOF and values an unsigned char can hold, so taking each
      // character as unsigned char keeps bytes above 127 from arriving as negative numbers.
      std::transform(title.begin(), title.end(), title.begin(), [](unsigned char c) { return std::toupper(c); });
      words->text = title;
    }

  pages._UIObject = {{"Main menu", UIHandler::kMainMenu, &mainPage},
                     {"Settings", UIHandler::kSettings, &settingsPage},
                     {"Mode selection", UIHandler::kModeSelection, &modePage},
                     {"Multiplayer", UIHandler::kMultiplayer, &multiPage}};

  auto& prompts = w.createObject("RateAndShare").addComponent<RateAndShareKalvor>();
  prompts.RateNShare = {named(ui, "RatePrompt"), named(ui, "SharePrompt")};
  prompts.RateText = part<rh::Text>(ui, "RateText");
  prompts.ShareText = part<rh::Text>(ui, "ShareText");
  for (const char* n : {"RateButtonYes", "RateButtonNo", "ShareButtonYes", "ShareButtonNo"})
    bindOne(ui, n, prompts, RH_METHOD(RateAndShareKalvor, OnClick));
  // The rate button of the main menu asks the rate question here, as the
  // game's store page is one more tap away.
  if (auto* rate = part<rh::Button>(ui, "BTN_RATEUS"))
    rate->listen(rh::PointerEventType::Click, [&w](const rh::PointerEvent&) { showPrompt(w, "RatePrompt"); });
}

// ---- train selection ---------------------------------------------------------------------

// Coins for each train, by train index; the first one comes unlocked.
const std::vector<int> kTrainCost = {0, 5000, 10000, 15000, 20000};

void buildTrainSelection(rh::SceneBuild& b) {
  rh::World& w = b.world;
  commonSystems(w);
  createSoundController(w);
  std::vector<TrainInfo> catalogue;
  GameObject& set = ShowcaseSet::build(w, static_cast<int>(TrainCatalog::kTrainCount));
  // `catalogue` goes in empty and is filled by this call. The loop below reads catalogue[i] for
  // trains[i], so the two must stay in the same order and no train may lack an entry.
  const std::vector<GameObject*> trains = ShowcaseSet::trains(w, set, catalogue);

  auto& camera = mainCamera(w, "TrainSelectionCamera");
  GameObject& staticPos = point(w, "StaticPos", &set.transform(), {14, 6, 26}, {-16, 2, 0});
  camera.gameObject().transform().setPosition(staticPos.transform().position());
  camera.gameObject().transform().setRotation(staticPos.transform().rotation());
  auto& glide = camera.gameObject().addComponent<TrainSelectionCamera>();
  glide._StaticPos = &staticPos;
  glide.rotationDamping = 3;

  GameObject& ui = w.createObject("TrainSelectionRoot");
  if (!layout(w, &ui.transform(), "trainselection")) return;
  GameObject& panel = *named(ui, "TrainSelectionUI");
  glide.trainSelectionUI = &panel;
  auto& page = panel.addComponent<TrainSelectionHandler>();
  page._cameraScr = &glide;
  page.TrainCost = kTrainCost;
  page.BTN_LEFT_ARROW = named(ui, "BTN_LEFT_ARROW");
  page.BTN_RIGHT_ARROW = named(ui, "BTN_RIGHT_ARROW");
  page.BTN_BUY = named(ui, "BTN_BUY");
  page.TEX_OR = named(ui, "TEX_OR");
  page.BTN_PLAY = named(ui, "BTN_PLAY");
  page.BTN_WATCH_VIDEO = named(ui, "BTN_WATCH_VIDEO");
  page.TEX_LOCK = named(ui, "TEX_LOCK");
  page._totalCoins = part<rh::Text>(ui, "TrainCoinsText");
  page._trainCost = part<rh::Text>(ui, "TrainCostText");
  page._noOfVideoToWatch = part<rh::Text>(ui, "VideosToWatchText");

  GameObject* infoArea = named(ui, "TrainInfoArea");
  for (size_t i = 0; i < trains.size(); ++i) {
    GameObject& t = *trains[i];
    // The front's z is measured from the train's origin, and both points are children of the
    // train, so they follow it. With a nose at 12 the camera point is at z 21 and 7.5 to the side,
    // looking back at z 6, where the engine target sits.
    const float nose = ShowcaseSet::noseOf(catalogue[i]);
    auto& script = t.addComponent<SelectionTrainScript>();
    script.TrainFrontViewCameraPos = &point(w, "TrainFrontViewCameraPos", &t.transform(), {7.5f, 2.6f, nose + 9}, {0, 1.6f, nose - 6});
    script.TrainEngineTarget = &point(w, "TrainEngineTarget", &t.transform(), {0, 1.6f, nose - 6}, {0, 1.6f, nose});
    page._selectionTrainScrs.push_back(&script);
    // The train's card: its name and what it is like to drive.
    GameObject& card = w.createObject("TEX_TRAIN_INFO" + std::to_string(i), infoArea ? &infoArea->transform() : nullptr);
    auto& rt = card.addComponent<rh::RectTransform>();
    // Stretched anchors with a zero size delta make the card fill the info area, so the cards lie
    // on top of one another.
    rt.setAnchors({0, 0}, {1, 1});
    rt.sizeDelta = {0, 0};
    auto& back = card.addComponent<rh::Image>();
    back.sprite = "PanelDark";
    back.slice = 44;
    back.raycastTarget = false;
    GameObject& name = w.createObject("TrainName" + std::to_string(i), &card.transform());
    auto& nrt = name.addComponent<rh::RectTransform>();
    nrt.setAnchors({0, 1}, {1, 1});
    nrt.sizeDelta = {-40, 60};
    nrt.setAnchoredPosition({0, -42});
    auto& nt = name.addComponent<rh::Text>();
    nt.text = catalogue[i].name;
    nt.font = "Bold";
    nt.fontSize = 34;
    nt.alignment = rh::TextAlign::Left;
    GameObject& facts = w.createObject("TrainFacts" + std::to_string(i), &card.transform());
    auto& frt = facts.addComponent<rh::RectTransform>();
    frt.setAnchors({0, 0}, {1, 0});
    frt.sizeDelta = {-40, 60};
    frt.setAnchoredPosition({0, 44});
    auto& ft = facts.addComponent<rh::Text>();
    // Trains beyond the cost table show its last price: index 6 is cut to 4, which is 20000. The
    // first train's line ends in price 0.
    ft.text = std::to_string(catalogue[i].look.cars) + " cars  -  price " + std::to_string(kTrainCost[std::min(i, kTrainCost.size() - 1)]);
    ft.fontSize = 24;
    ft.alignment = rh::TextAlign::Left;
    ft.setColor({1, 0.9f, 0.65f, 1});
    // Filled in the same pass as `_selectionTrainScrs`, so one index picks a train's script, its
    // card and its entry in TrainCost.
    page.TEX_TRAIN_INFO.push_back(&card);
  }
  // BTN_WATCH_VIDEO and BTN_SUBSCRIBE are absent from this list, as each is bound to a method of
  // its own below; adding them here would answer one press twice.
  for (const char* n : {"BTN_LEFT_ARROW", "BTN_RIGHT_ARROW", "BTN_BUY", "BTN_PLAY", "BTN_BACK", "BTN_UNLOCK_FB"})
    bindOne(ui, n, page, RH_METHOD(TrainSelectionHandler, OnClick));
  // The video button plays a rewarded video; a watched one counts a step
  // towards the selected train.
  if (GameObject* video = named(ui, "BTN_WATCH_VIDEO")) {
    auto& ads = video->addComponent<CallAds>();
    bindOne(ui, "BTN_WATCH_VIDEO", ads, RH_METHOD(CallAds, CallUnlockTrains));
  }
  bindOne(ui, "BTN_SUBSCRIBE", page, RH_METHOD(TrainSelectionHandler, YoutubeSubcribe));

  auto& panels = w.createObject("TrainSelectionObjOnOff").addComponent<TrainSelectionObjOnOff>();
  // The empty middle entry keeps the rating pop-up at index 2.
  panels.TrainSelectionObject = {&panel, {}, named(ui, "TrainRatePopUp")};
  bindOne(ui, "RateUsOk", panels, RH_METHOD(TrainSelectionObjOnOff, RateUsOk));
  bindOne(ui, "RateUsLater", panels, RH_METHOD(TrainSelectionObjOnOff, RateUsLater));
}

// ---- level selection -----------------------------------------------------------------------

// A picture one unit square in the XY plane, facing back along -Z (towards a
// camera looking down +Z), the picture's top at +Y.
rh::MeshData facingQuad() {
  rh::MeshData m;
  const rh::Vec3 n{0, 0, -1};
  // Corners run from the bottom left round to the top left, with u rising along x and v along y.
  // The two triangles share the diagonal from a to c.
  const uint32_t a = m.addVertex({-0.5f, -0.5f, 0}, n, {0, 0});
  const uint32_t b = m.addVertex({0.5f, -0.5f, 0}, n, {1, 0});
  const uint32_t c = m.addVertex({0.5f, 0.5f, 0}, n, {1, 1});
  const uint32_t d = m.addVertex({-0.5f, 0.5f, 0}, n, {0, 1});
  m.addTriangleFacing(a, b, c, n);
  m.addTriangleFacing(a, c, d, n);
  return m;
}

// A tile of a level that exists carries what its file says of it. A broken
// file gives no details; starting the level says what is wrong with it.
void addLevelDetails(rh::World& w, GameObject& tile) {
  // The tile's name doubles as the scene's name, such as Level7, so a tile whose level is not
  // registered stops here before a file is looked for.
  if (!w.hasScene(tile.name())) return;
  std::string error;
  const LevelDefinitionPtr level = LevelLoader::load(LevelLoader::pathOf(tile.name()), error);
  if (!level || level->levelInfo.empty()) return;
  const LevelInfo& info = level->levelInfo.front();
  auto& details = tile.addComponent<LevelDetailsInLevelSelection>();
  details.mi_StopsCount = info._LevelStop;
  details.mi_TimerCountinSec = info._LevelSec;
  details.mi_XPTotal = info._LevelMinRewards;
}

void buildLevelSelection(rh::SceneBuild& b) {
  rh::World& w = b.world;
  commonSystems(w);
  // LevelSelectionHandler finds the tapped tile by a ray through the physics system and does
  // nothing without one. It is added only when missing, so an existing system is kept.
  if (!rh::PhysicsSystem::of(w)) w.addSystem(std::make_unique<rh::PhysicsSystem>());
  createSoundController(w);

  const int levels = GlobalVariables::iTotalLevels;
  GameObject& strip = w.createObject("LevelStrip");
  std::vector<rh::ObjectRef> tiles;
  for (int n = 1; n <= levels; ++n) {
    // The name is more than a label: the ray's hit returns it, and OnLevelClick reads the number
    // after the first five characters. Level 1 stands at x 0 and level n at n - 1 spacings.
    GameObject& tile = w.createObject("Level" + std::to_string(n), &strip.transform());
    tile.transform().setLocalPosition({LevelStripView::kSpacing * static_cast<float>(n - 1), 1, 0});
    auto& box = tile.addComponent<rh::BoxCollider>();
    box.setSize({LevelStripView::kTileSize, LevelStripView::kTileSize, 0.2f});
    tiles.push_back(&tile);
    addLevelDetails(w, tile);
  }

  // The saved count is held between 1 and the number of levels, so an outdated value still gives a
  // tile to start at.
  const int unlocked = std::clamp(w.prefs().getInt(GlobalVariables::sTotalUnlockedLevels), 1, levels);
  auto& camera = mainCamera(w, "LevelSelectionCamera");
  camera.projection = rh::Projection::Orthographic;
  camera.orthographicSize = 4;
  camera.clearMode = rh::ClearMode::SolidColor;
  // The strip's ends stop with a tile and a half of room at the screen's edge.
  const float left = LevelStripView::kSpacing * 1.5f;
  // Counted in spacings, the limits are 1.5 and levels - 2.5: with 10 levels that is 7.5, midway
  // between tiles 8 and 9. The clamp that follows needs left no greater than right, so at least 4
  // levels. With one of ten unlocked the wanted 0 becomes 1.5; with five it stays at 4.
  const float right = LevelStripView::kSpacing * (static_cast<float>(levels) - 2.5f);
  const float startX = std::clamp(LevelStripView::kSpacing * static_cast<float>(unlocked - 1), left, right);
  camera.gameObject().transform().setPosition({startX, 1, -10});
  // The evening landscape behind the strip hangs in front of the camera and
  // is stretched over its whole view once the screen is known.
  GameObject& backdrop = w.createObject("LevelBackdrop", &camera.gameObject().transform());
  // As a child of the camera, the backdrop moves along with it. At 40 ahead of a camera at z -10
  // it lies at z 30, behind the tiles at z 0.
  backdrop.transform().setLocalPosition({0, 0, 40});
  auto picture = std::make_shared<rh::Material>("LevelBackdrop", rh::Color{0.85f, 0.85f, 0.95f, 1});
  picture->shader = rh::ShaderKind::Unlit;
  picture->texture = "TitleBackdrop";
  backdrop.addComponent<rh::MeshRenderer>(std::make_shared<const rh::MeshData>(facingQuad()), picture);
  backdrop.addComponent<SpriteScaleController>()._mCamera = &camera;

  GameObject& anchor = w.createObject("LevelDragAnchor");
  anchor.transform().setPosition({startX, 1, -10});
  auto& drag = camera.gameObject().addComponent<LevelSelectionCamera>();
  drag.dragObj = &anchor;
  drag.LeftLimit = left;
  drag.RightLimit = right;
  drag.newFieldOfView = 4;

  GameObject& ui = w.createObject("LevelSelectionUI");
  if (!layout(w, &ui.transform(), "levelselection")) return;
  GameObject& page = w.createObject("LevelSelectionHandler");
  auto& handler = page.addComponent<LevelSelectionHandler>();
  handler._cameraScr = &drag;
  handler._LevelPageUI = part<ButtonAnims>(ui, "LevelPageUI");
  handler.AllLevels_obj = named(ui, "AllLevels");
  handler._UnlockPopUp = named(ui, "UnlockPopUp");
  handler._RatePopUp = named(ui, "LevelRatePopUp");
  // In the two-entry lists index 0 is the locked look and index 1 the open one. The lock picture
  // needs one entry, because it is hidden on an open level.
  handler._ImageLockUnlock = {"Lock"};
  handler._LevelNumberLockUnlock = {"TileLocked", "TileOpen"};
  handler._PlayBtnLockUnlock = {"RoundButtonGrey", "RoundButtonGreen"};
  // Indexed directly by the unlocked count, which starts at 1, hence one more entry than levels.
  // With zeros throughout, the strip is not shifted at the start.
  handler.LevelPosition.assign(static_cast<size_t>(levels) + 1, 0);

  auto& view = page.addComponent<LevelStripView>();
  view.tiles = tiles;
  view.camera = &camera;
  view.build(w, *named(ui, "AllLevels"), handler);
  view.starsText = part<rh::Text>(ui, "LevelStarsText");
  view.coinsText = part<rh::Text>(ui, "LevelCoinsText");
  view.unlockText = part<rh::Text>(ui, "UnlockText");
  view.unlockCoinsText = part<rh::Text>(ui, "UnlockCoinsText");
  view.unlockStarsText = part<rh::Text>(ui, "UnlockStarsText");

  // These strings are the commands OnButtonClick compares against, and which of them work depends
  // on its pop-up state: Cancel_star belongs to the unlock pop-up, Cancel to the rating one.
  for (const char* n : {"Back", "Endless", "Cancel_star", "UnlockUsingCoins", "UnlockUsingStars", "RateIt", "Cancel"})
    bindOne(ui, n, handler, RH_METHOD(LevelSelectionHandler, OnButtonClick));
}

}  // namespace

// A name given here is the string other code loads the scene by, so it can't be changed alone. The
// two scenes that pass true show trains, and are refused when the catalogue is broken.
void registerFrontEndScenes(rh::World& world) {
  world.registerScene(kFirstScene, buildTitle, checkLayouts({"title"}));
  world.registerScene("LoadingPage", buildLoading, checkLayouts({"loading"}));
  world.registerScene("GameUI", buildMenu, checkLayouts({"menu"}, true));
  world.registerScene("TrainSelectionPage", buildTrainSelection, checkLayouts({"trainselection"}, true));
  world.registerScene("LevelSelectionPage", buildLevelSelection, checkLayouts({"levelselection"}));
}
