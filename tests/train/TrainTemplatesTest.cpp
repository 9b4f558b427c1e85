// The five trains: their templates carry what the train motion, the wheels and
// the camera read, and each one's handling gets it moving the way a player
// expects from the accelerator.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "content/level/LevelMaterials.h"
#include "core/GlobalVariables.h"
#include "platform/engine/World.h"
#include "platform/physics/RailGuide.h"
#include "platform/render/Light.h"
#include "platform/ui/Slider.h"
#include "play/LevelScenes.h"
#include "support/LevelTestScene.h"
#include "support/TempDir.h"
#include "train/TrainCatalog.h"
#include "train/TrainMovementScript.h"
#include "train/TrainTemplates.h"
#include "train/TrainWheels.h"
#include "train/TrainWheelsScript.h"

namespace {

// Loads the game's real list, not a made-up one. A load error is reported here without stopping,
// so a caller has to check the size before it indexes the result.
std::vector<TrainInfo> catalogue() {
  std::string error;
  auto trains = TrainCatalog::load(TrainCatalog::path(), error);
  EXPECT_EQ(error, "");
  return trains;
}

TEST(TrainTemplates, CarryTheFieldsOfTheirMotionWheelsAndViews) {
  rh::World world;
  const auto trains = catalogue();
  // This one must stop the test, because the loop below reads trains[i] for every template.
  ASSERT_EQ(trains.size(), 5u);
  const LevelMaterials materials = LevelMaterials::make({});
  const auto templates = TrainTemplates::build(world, nullptr, trains, materials);
  std::set<int> torques;
  float fastest = 0;
  for (size_t i = 0; i < templates.size(); ++i) {
    rh::GameObject& t = *templates[i];
    SCOPED_TRACE(t.name());
    EXPECT_FALSE(t.activeSelf());  // a template never runs itself
    const TrainMovementScript* m = t.getComponent<TrainMovementScript>();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->_iConstantForMoveVelocity, trains[i].handling.K);
    EXPECT_GT(m->_iConstantForMoveVelocity, 100000);
    EXPECT_GE(m->_fMaxSpeedOfTrain, 80.f);
    // The spin cap leaves the top speed reachable on the rails.
    const float radius = trains[i].handling.wheelRadius;
    // The read-out is v * v / 5, so a top speed S needs a rim speed of sqrt(5 * S): for 80 that is
    // 20. Spin cap times radius must reach it, or the wheels would stop gaining speed before the
    // train gets there.
    EXPECT_GE(m->maxAngularVelocity * radius, std::sqrt(m->_fMaxSpeedOfTrain * 5.f));
    torques.insert(m->_iConstantForMoveVelocity);
    fastest = std::max(fastest, m->_fMaxSpeedOfTrain);

    // Stops here if either is missing, since the next line reads through the engine body.
    ASSERT_TRUE(m->_EngineRigidBody && m->_scrEngineColliderScript);
    EXPECT_EQ(m->_EngineRigidBody->gameObject().name(), "Engine");
    EXPECT_EQ(m->_WheelRigidBodys.size(), 4u);
    EXPECT_FALSE(m->_TrainLights.empty());
    // There are two door sets to a car, each with four leaves, so a train of 3 cars carries 6
    // sets. The door points on both sides are counted against the same number.
    EXPECT_EQ(m->_CompartmentDoors.size(), 2u * static_cast<size_t>(trains[i].look.cars));
    for (const Doors& d : m->_CompartmentDoors) EXPECT_TRUE(d._DoorLF && d._DoorLB && d._DoorRF && d._DoorRB);
    EXPECT_EQ(m->_LeftSideDoorPoints.size(), m->_CompartmentDoors.size());
    EXPECT_EQ(m->_RightSideDoorPoints.size(), m->_CompartmentDoors.size());
    EXPECT_GT(m->_fDoorOpenZVal, 0.f);
    for (int c = 1; c <= trains[i].look.cars; ++c)
      EXPECT_TRUE(t.transform().find("Compartment" + std::to_string(c))) << c;
    // Compartments are numbered from 1 without gaps, and finding one past the last would mean that
    // the catalogue and the model disagree on the length.
    EXPECT_FALSE(t.transform().find("Compartment" + std::to_string(trains[i].look.cars + 1)));

    const TrainWheels* wheels = t.getComponent<TrainWheels>();
    ASSERT_TRUE(wheels);
    EXPECT_EQ(wheels->_WheelColliders.size(), wheels->_Wheels.size());
    EXPECT_EQ(t.getComponentsInChildren<TrainWheelsScript>(true).size(), wheels->_WheelColliders.size());
    const rh::RailGuide* guide = t.getComponent<rh::RailGuide>();
    ASSERT_TRUE(guide);
    // The guide has to hold every body of the train: one for each wheel collider, one for the
    // engine and one for each car. A body left out would not be kept on the rails with the others.
    EXPECT_EQ(guide->bodyCount(), wheels->_WheelColliders.size() + 1 + static_cast<size_t>(trains[i].look.cars));

    rh::Transform& engine = m->_EngineRigidBody->transform();
    // These are looked up below the engine body, so the views move with it; the door view hangs on
    // the first compartment instead.
    for (const char* anchor : {"Cockpit", "DriverView", "FreeHandDriverView", "BridgeView_1", "TrainFullView", "TrainFrontView"})
      EXPECT_TRUE(engine.find(anchor)) << anchor;
    EXPECT_TRUE(t.transform().find("Compartment1/FreeDoorView"));
  }
  // The set drops duplicates, so five entries mean that no two trains share a torque constant.
  EXPECT_EQ(torques.size(), 5u);  // each train pulls in its own way
  EXPECT_GT(fastest, 100.f);
}

// Full throttle from a stand on a straight: seconds until the read-out shows
// a speed at all, and until it reaches 60 (or 0 when it never does).
struct Pull {
  // 0 stands for "not reached yet", which is why the checks at the end ask for more than 0 before
  // they set an upper limit.
  float firstSpeed = 0, sixty = 0, top = 0;
};

class TrainHandling : public ::testing::TestWithParam<int> {};

TEST_P(TrainHandling, ShowsSpeedWithinSecondsAndReachesSixtyWellUnderAMinute) {
  testing_support::TempDir dir;
  std::ofstream(dir.file("Flat.json")) << R"({
    "_levelInfo": [{"_LevelNo": 1, "_LevelSec": 300, "_LevelStop": 1, "_LevelMinRewards": 100, "_LevelMaxRewards": 100}],
    "start": {"train": 115},
    "track": [{"straight": 4000}],
    "viewpoints": [{"position": [20, 8, 60], "lookAt": [0, 2, 110]}, {"position": [-20, 8, 160], "lookAt": [0, 2, 110]},
                   {"position": [5, 4, 30], "lookAt": [0, 2, 110]}],
    "scenery": {"trees": 0, "houses": 0, "fields": 0, "poles": false},
    "stations": [{"name": "Test", "at": 110, "length": 170}]})";
  testing_support::resetGlobals();
  // The choice comes after the reset, which could otherwise undo it, and before the scene loads,
  // because the train is spawned from it.
  GlobalVariables::i_CurrentTrainSelected = GetParam();
  rh::World world;
  registerLevelScenes(world, dir.path().string());
  ASSERT_TRUE(world.loadScene("Flat"));
  const float dt = 1.f / 60.f;
  // 90 ticks are 1.5 s, enough for the level to get through its start. The state is then asserted,
  // since timing a train that may not drive yet would mean nothing.
  for (int i = 0; i < 90; ++i) world.tick(dt);
  ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  world.find("Accelerometer", true)->getComponent<rh::Slider>()->setValue(1);
  Pull pull;
  const TrainMovementScript& train = *TrainMovementScript::Instance();
  // Runs for at most 60 s of game time. A train that reaches 60 within the allowed 30 s gets its
  // full 20 s more to show its top speed, as 30 + 20 is still under the limit.
  for (int i = 1; i <= 60 * 60; ++i) {
    world.tick(dt);
    const float t = static_cast<float>(i) * dt;
    if (pull.firstSpeed == 0 && train.m_fTrainSpeed >= 1) pull.firstSpeed = t;
    if (pull.sixty == 0 && train.m_fTrainSpeed >= 60) pull.sixty = t;
    pull.top = std::max(pull.top, train.m_fTrainSpeed);
    if (pull.sixty > 0 && t > pull.sixty + 20) break;
  }
  EXPECT_GT(pull.firstSpeed, 0.f);
  EXPECT_LE(pull.firstSpeed, 5.f);
  EXPECT_GT(pull.sixty, 0.f);
  EXPECT_LE(pull.sixty, 30.f);
  // The read-out is truncated and the drive cuts out at the top speed, so a train may settle just
  // below it; one unit is allowed for that.
  EXPECT_GE(pull.top, train._fMaxSpeedOfTrain - 1);
}

// Range leaves out its end, so the indices are 0 to 4, one run for each of the five trains.
INSTANTIATE_TEST_SUITE_P(Trains, TrainHandling, ::testing::Range(0, 5));

TEST(TrainCatalog, ABrokenListSaysWhereAndWhy) {
  std::string error;
  EXPECT_TRUE(TrainCatalog::parse("trains.json", R"({"trains": [
  {"name": "A", "style": "rocket", "cars": 2, "livery": [{"top": 4, "colour": "#ffffff"}], "handling": {"K": 1, "topSpeed": 90, "wheelCap": 50}}]})",
                                  error)
                  .empty());
  EXPECT_EQ(error, "trains.json:1: trains: needs exactly 5 trains, got 1");
  std::string five = "{\"trains\": [";
  for (int i = 0; i < 5; ++i)
    five += std::string(i ? "," : "") + "\n{\"name\": \"T\", \"style\": \"emu\", \"cars\": 2, \"livery\": [{\"top\": 4, \"colour\": \"#ffffff\"}], "
            "\"handling\": {\"K\": 1000, \"topSpeed\": 140, \"wheelCap\": " + (i == 3 ? "20" : "70") + "}}";
  five += "]}";
  EXPECT_TRUE(TrainCatalog::parse("trains.json", five, error).empty());
  // The first 59 characters are the place and the start of the reason; the rest of the message may
  // change freely. Starting at 0 also shows that the new error replaced the earlier one.
  EXPECT_EQ(error.substr(0, 59), "trains.json:5: trains[3].handling.wheelCap: holds the train");
}

}  // namespace
