// Level scenes built from their files: every object the level's parts look up
// by name is there, the train runs on the rails, and a broken file leaves the
// running scene as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "cameras/CameraSmoothFollowWithRotation.h"
#include "content/level/SceneryStreamer.h"
#include "core/GlobalVariables.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailGuide.h"
#include "platform/render/Camera.h"
#include "platform/render/StaticGeometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "play/GamePlayManager.h"
#include "play/LevelData.h"
#include "play/LevelEnabler.h"
#include "play/LevelManager.h"
#include "play/LevelScenes.h"
#include "presentation/ButtonAnims.h"
#include "support/LevelTestScene.h"
#include "support/TempDir.h"
#include "train/HornCheckScript.h"
#include "train/TrainBreakScript.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainManager.h"
#include "train/TrainMovementScript.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// A short level: the station, a straight, a curve, a tunnel and a bridge,
// quick to build for the tests that drive.
const char* kStraight = R"({
  "_levelInfo": [{"_LevelNo": 9, "_LevelSec": 120, "_LevelStop": 1, "_LevelMinRewards": 100, "_LevelMaxRewards": 500}],
  "start": {"train": 115},
  "track": [{"straight": 1500}, {"curve": 900, "angle": 20, "turn": "left"}, {"straight": 1200}],
  "viewpoints": [{"position": [20, 8, 60], "lookAt": [0, 2, 110]}, {"position": [-20, 8, 160], "lookAt": [0, 2, 110]},
                 {"position": [5, 4, 30], "lookAt": [0, 2, 110]}],
  "scenery": {"trees": 0.1, "houses": 0.2, "fields": 0.2, "hills": 0.5, "poles": false},
  "stations": [{"name": "Test", "at": 110, "length": 170}],
  "tunnels": [{"from": 600, "to": 700}],
  "bridges": [{"from": 900, "to": 960, "depth": 8}]
})";

class LevelScene : public ::testing::Test {
 protected:
  LevelScene() {
    testing_support::resetGlobals();
    std::ofstream(dir.file("Straight.json")) << kStraight;
    std::ofstream(dir.file("Broken.json")) << "{\n  \"_levelInfo\": [],\n  \"track\": []\n}\n";
  }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) world.tick(kFrame);
  }
  rh::GameObject* find(const std::string& name) const { return world.find(name, true); }

  testing_support::TempDir dir;
  rh::World world;
};

TEST_F(LevelScene, EveryLevelFileIsAScene) {
  const auto names = registerLevelScenes(world);
  EXPECT_NE(std::find(names.begin(), names.end(), "Level1"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Level2"), names.end());
  for (const auto& n : names) EXPECT_TRUE(world.hasScene(n)) << n;
}

bool inTree(const rh::Transform& t, const std::string& name) {
  if (t.gameObject().name() == name) return true;
  for (const rh::Transform* c : t.children())
    if (inTree(*c, name)) return true;
  return false;
}

class GameLevel : public LevelScene, public ::testing::WithParamInterface<const char*> {};

TEST_P(GameLevel, HasEveryObjectThePartsLookUp) {
  registerLevelScenes(world);
  ASSERT_TRUE(world.loadScene(GetParam()));
  world.tick(kFrame);

  // The director's interface objects, with the components it takes from them.
  for (const char* slider : {"Accelerometer", "DirectionChangeSlider"})
    EXPECT_TRUE(find(slider) && find(slider)->getComponent<rh::Slider>()) << slider;
  const rh::Slider* accel = find("Accelerometer")->getComponent<rh::Slider>();
  EXPECT_EQ(accel->minValue, 0.f);
  EXPECT_EQ(accel->maxValue, 1.f);
  for (const char* text : {"WarningText", "SpeedText", "MaxSpeedText", "XPGained", "LC_XPEarned", "LC_RewardEarned",
                           "LF_Coins", "LF_Distance"})
    EXPECT_TRUE(find(text) && find(text)->getComponent<rh::Text>()) << text;
  for (const char* popUp : {"LevelComplete", "LevelFailed", "PausePopUp"})
    EXPECT_TRUE(find(popUp) && find(popUp)->getComponent<ButtonAnims>()) << popUp;
  for (const char* canvas : {"GamePlayUICanvas", "HUD-Display", "Catch-LeaveTrain", "PausePopUp", "LevelComplete", "LevelFailed"})
    EXPECT_TRUE(find(canvas) && find(canvas)->getComponent<rh::Canvas>()) << canvas;
  for (const char* button : {"Brake", "Reverse", "Horn", "CameraButton", "PauseButton", "Light", "DoorOpen", "DoorClose",
                             "Resume", "Retry", "Home", "Sound", "NextLevel"})
    EXPECT_TRUE(find(button) && find(button)->getComponent<rh::Button>()) << button;
  EXPECT_FALSE(find("Brake")->getComponent<TrainBreakScript>()->isReverse);
  EXPECT_TRUE(find("Reverse")->getComponent<TrainBreakScript>()->isReverse);
  EXPECT_TRUE(find("Reverse")->getComponent<TrainBreakScript>()->reverseIndication);
  EXPECT_TRUE(find("Horn")->getComponent<HornCheckScript>());
  for (const char* name : {"Snow", "Rain_Drop", "Pos1", "Pos2", "Pos3"}) EXPECT_TRUE(find(name)) << name;

  const LevelData* data = find("LevelData")->getComponent<LevelData>();
  ASSERT_TRUE(data && !data->_levelInfo.empty());
  EXPECT_EQ(data->_levelInfo.front()._LevelNo, GetParam() == std::string("Level1") ? 1 : 2);
  EXPECT_GT(data->mi_XPRequired3, 0);

  // The train made from its template at the start point, with the camera anchors.
  const TrainManager* trains = TrainManager::Instance();
  ASSERT_TRUE(trains);
  EXPECT_EQ(trains->_DiffTrains.size(), 5u);
  rh::GameObject* train = trains->_CurrentTrainObject.get();
  ASSERT_TRUE(train && train->activeInHierarchy());
  for (const char* anchor : {"DriverView", "FreeHandDriverView", "FreeDoorView", "BridgeView_1", "TrainFullView",
                             "TrainFrontView", "Cockpit", "Engine", "Compartment1"})
    EXPECT_TRUE(inTree(train->transform(), anchor)) << anchor;
  rh::Camera* camera = rh::Camera::main();
  ASSERT_TRUE(camera);
  EXPECT_TRUE(camera->gameObject().getComponent<CameraSmoothFollowWithRotation>()->enabled());
}

TEST_P(GameLevel, EveryButtonGoesToExactlyOneRouter) {
  registerLevelScenes(world);
  ASSERT_TRUE(world.loadScene(GetParam()));
  world.tick(kFrame);
  // A second listener would route every press twice: two clicks heard, two scene loads asked for.
  std::map<std::string, int> buttons;
  std::map<std::string, int> byRouter;
  for (const rh::Button* b : world.findObjectsOfType<rh::Button>(true)) {
    const std::string& name = b->gameObject().name();
    ++buttons[name];
    const std::vector<std::string> listeners = b->listenerNames(rh::PointerEventType::Click);
    ASSERT_EQ(listeners.size(), 1u) << name;
    ++byRouter[listeners.front()];
  }
  EXPECT_GT(byRouter["GamePlayManager.OnButtonClick"], 10);
  EXPECT_GT(byRouter["LevelEnabler.OnButtonClick"], 5);
  for (const char* name : {"DoorOpen", "DoorClose", "PauseButton", "Resume", "NextLevel", "Rate", "Later", "Share",
                           "Cancel", "Light", "CameraButton"})
    EXPECT_GT(buttons[name], 0) << name;
  EXPECT_GT(buttons["Home"], 1) << "the pop-ups each have a Home button";
  EXPECT_GT(buttons["Retry"], 1) << "the pop-ups each have a Retry button";
}

TEST_P(GameLevel, EveryPlainVersionOfSceneryHasItsDetailedOneAtTheSameSpot) {
  registerLevelScenes(world);
  ASSERT_TRUE(world.loadScene(GetParam()));
  // Where each band ends, by spot and material: a piece drawn only from some
  // distance on must meet a piece of the same area drawn up to there, or the
  // area would be bare near the camera.
  using Spot = std::tuple<float, float, std::string>;
  std::map<Spot, std::vector<float>> endsAt;
  std::vector<const rh::StaticGeometry*> plain;
  size_t pieces = 0;
  for (const rh::StaticGeometry* g : world.findObjectsOfType<rh::StaticGeometry>()) {
    ++pieces;
    const Spot spot{g->lodCentre.x, g->lodCentre.z, g->sharedMaterial->name};
    endsAt[spot].push_back(g->drawTo);
    if (g->drawFrom > 0) plain.push_back(g);
  }
  EXPECT_GT(pieces, 500u);
  EXPECT_GT(plain.size(), 50u);
  for (const rh::StaticGeometry* g : plain) {
    const auto& ends = endsAt[Spot{g->lodCentre.x, g->lodCentre.z, g->sharedMaterial->name}];
    EXPECT_NE(std::find(ends.begin(), ends.end(), g->drawFrom), ends.end())
        << g->gameObject().name() << " is drawn from " << g->drawFrom << " m with nothing nearer";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, GameLevel, ::testing::Values("Level1", "Level2"));

// At dusk and at night the platform lamps glow and throw their light on the
// platform; by day they stand unlit.
TEST_F(LevelScene, PlatformLampsAreLitAtDuskAndAtNightOnly) {
  registerLevelScenes(world);
  for (const auto& [level, lit] : {std::pair{"Level13", true}, {"Level9", true}, {"Level1", false}}) {
    ASSERT_TRUE(world.loadScene(level));
    run(0.2f);
    size_t pools = 0;
    for (const rh::StaticGeometry* g : world.findObjectsOfType<rh::StaticGeometry>())
      if (g->sharedMaterial && g->sharedMaterial->name == "LampPool") ++pools;
    EXPECT_EQ(pools > 0, lit) << level;
  }
}

// Level 2's middle station, Hollow Farm, has its platform on the left, its
// last, Lakeside, on the right. Entering each station's side volume, the ones
// who get off there step out of the doors of the platform's side and their
// end points lie out on it; the stop board stands inside the stop volume, on
// the platform's side.
TEST_F(LevelScene, TheOnesWhoGetOffStepOutOnTheSideOfEachStationsPlatform) {
  registerLevelScenes(world);
  ASSERT_TRUE(world.loadScene("Level2"));
  world.tick(kFrame);
  TrainMovementScript* train = TrainMovementScript::Instance();
  GamePlayManager* director = GamePlayManager::Instance();
  LevelManager* level = LevelManager::Instance();
  ASSERT_TRUE(train && director && level && train->_scrEngineColliderScript);
  ASSERT_EQ(level->_Characters.size(), 3u);
  ASSERT_GE(train->_LeftSideDoorPoints.size(), 3u);
  ASSERT_GE(train->_RightSideDoorPoints.size(), 3u);

  std::set<const rh::GameObject*> earlier;
  // The volumes count the stations from the first, the boards from the second.
  struct Station {
    const char* volumes;
    const char* board;
    bool left;
  };
  for (const auto& [volumes, boardNo, left] : {Station{"2", "1", true}, Station{"3", "2", false}}) {
    SCOPED_TRACE(std::string("station ") + volumes);
    rh::GameObject* side = find(std::string("StationSide") + volumes);
    ASSERT_TRUE(side && side->getComponent<rh::BoxCollider>());
    train->_scrEngineColliderScript->onTriggerEnter(*side->getComponent<rh::BoxCollider>());
    EXPECT_EQ(director->mb_IsStationLeftSide, left);
    director->OnStationLeaveTrain();

    std::vector<rh::GameObject*> off;
    for (rh::GameObject* o : world.rootObjects())
      if (o->activeSelf() && o->name().rfind("GettingOff", 0) == 0 && earlier.insert(o).second) off.push_back(o);
    ASSERT_EQ(off.size(), 3u);
    for (size_t i = 0; i < off.size(); ++i) {
      const rh::Vec3 l = train->_LeftSideDoorPoints[i].get()->transform().position();
      const rh::Vec3 r = train->_RightSideDoorPoints[i].get()->transform().position();
      EXPECT_LT(glm::distance(off[i]->transform().position(), left ? l : r), 0.05f) << "out of door " << i;
      // Out from the door, towards the platform: away from the other side's door.
      const rh::Vec3 toLeft = glm::normalize(l - r);
      const rh::Vec3 out = level->_Characters[i]._EndPoint.get()->transform().position() - (left ? l : r);
      EXPECT_GT(glm::dot(out, left ? toLeft : -toLeft), 3.f) << "end point " << i;
    }

    const rh::GameObject* board = find(std::string("StopPoint") + boardNo);
    const rh::GameObject* stop = find(std::string("StationStop") + volumes);
    ASSERT_TRUE(board && stop);
    const rh::Vec3 d = board->transform().position() - stop->transform().position();
    const rh::Vec3 ahead = stop->transform().rotation() * rh::kForward;
    EXPECT_LT(std::abs(glm::dot(d, ahead)), stop->getComponent<rh::BoxCollider>()->size().z / 2);
    const float right = glm::dot(d, glm::cross(rh::kUp, ahead));
    EXPECT_GT(left ? -right : right, 1.5f) << "the board stands on the platform's side";
  }
}

TEST_F(LevelScene, TheTrainStartsAtTheStationAndDrivesAlongTheRails) {
  registerLevelScenes(world, dir.path().string());
  ASSERT_TRUE(world.loadScene("Straight"));
  run(1.5f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  TrainMovementScript* train = TrainMovementScript::Instance();
  ASSERT_TRUE(train);
  const rh::Vec3 start = train->EngineRigidBody()->transform().position();
  EXPECT_NEAR(start.z, 115.f, 1.f);
  find("Accelerometer")->getComponent<rh::Slider>()->setValue(1);
  run(20);
  const rh::RailGuide* guide = train->gameObject().getComponent<rh::RailGuide>();
  EXPECT_TRUE(guide->isOnTrack());
  EXPECT_GE(train->m_fTrainSpeed, 60.f);
  const rh::Vec3 now = train->EngineRigidBody()->transform().position();
  EXPECT_GT(now.z - start.z, 150.f);
  EXPECT_NEAR(now.x, 0.f, 0.05f);  // still on the straight, on its centre line
}

// The triangles of each piece of land and scenery under an area, by name.
std::map<std::string, size_t> piecesOf(rh::GameObject* area) {
  std::map<std::string, size_t> out;
  for (const rh::Transform* t : area->transform().children())
    if (const auto* g = t->gameObject().getComponent<rh::StaticGeometry>()) out[t->gameObject().name()] += g->triangleCount();
  return out;
}

TEST_F(LevelScene, TheLandIsBuiltAroundTheCameraAndLetGoOfFarBehindTheSameEachTime) {
  registerLevelScenes(world, dir.path().string());
  ASSERT_TRUE(world.loadScene("Straight"));
  const size_t rails = world.findObjectsOfType<rh::RailGuide>().size();
  run(0.1f);
  rh::GameObject* camera = find("Main Camera");
  camera->getComponent<CameraSmoothFollowWithRotation>()->setEnabled(false);
  auto* streamer = find("Scenery")->getComponent<SceneryStreamer>();
  ASSERT_TRUE(streamer);
  streamer->followCamera = true;  // as with a window: without one the land stays as first built
  streamer->piecesPerFrame = 8;    // fewer than an area has, so each comes in over several frames
  // Until nothing more has been made for a while; the worker takes real time.
  size_t mostPiecesAFrame = 0;
  auto settle = [&] {
    for (int i = 0, idle = 0; i < 20000 && idle < 30; ++i) {
      const size_t before = streamer->piecesPlaced();
      world.tick(kFrame);
      mostPiecesAFrame = std::max(mostPiecesAFrame, streamer->piecesPlaced() - before);
      idle = streamer->busy() ? 0 : idle + 1;
      if (idle == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  settle();
  const std::string home = "Area_0_0";  // around the station
  ASSERT_TRUE(find(home));
  const std::map<std::string, size_t> first = piecesOf(find(home));
  ASSERT_FALSE(first.empty());

  // Far down the line: the land there is built, the start's is let go of.
  camera->transform().setPosition({-450, 20, 2900});
  settle();
  EXPECT_FALSE(find(home)) << "the land around the start stays while the camera is 2.9 km away";
  EXPECT_TRUE(find("Area_-1_5")) << "no land was built around the camera";
  EXPECT_EQ(world.findObjectsOfType<rh::RailGuide>().size(), rails);

  // Back again: the same pieces as the first time.
  camera->transform().setPosition({0, 20, 115});
  settle();
  ASSERT_TRUE(find(home));
  EXPECT_EQ(piecesOf(find(home)), first);
  // Put back a few pieces a frame, whole in the end.
  EXPECT_GT(find(home)->transform().children().size(), streamer->piecesPerFrame);
  EXPECT_EQ(mostPiecesAFrame, streamer->piecesPerFrame);
}

TEST_F(LevelScene, ABrokenFileStopsWithItsMessageAndTheRunningSceneStays) {
  registerLevelScenes(world, dir.path().string());
  ASSERT_TRUE(world.loadScene("Straight"));
  world.tick(kFrame);
  rh::LogCapture log;
  EXPECT_FALSE(world.loadScene("Broken"));
  EXPECT_TRUE(log.contains("Scene 'Broken' couldn't be loaded: " + dir.file("Broken.json") +
                           ":2: _levelInfo: needs at least one record"))
      << (log.texts().empty() ? "" : log.texts().front());
  world.tick(kFrame);
  EXPECT_EQ(world.activeSceneName(), "Straight");
  EXPECT_TRUE(TrainMovementScript::Instance());
}

}  // namespace
