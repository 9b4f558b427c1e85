// The small parts that move the world beside the line: the other train on
// its waypoints, a crossing's barrier gate, and the volumes that switch
// scenery off behind the train.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "support/TrackScene.h"
#include "train/AIWayPointMovement.h"
#include "train/CharDisableHandler.h"
#include "train/CrossingRecords.h"
#include "train/ObjectDisableHandler.h"
#include "train/OnTriggerFunctionalities.h"

namespace {

// Sixty ticks of this length make one second, so the loops below can be read as times.
constexpr float kFrame = 1.f / 60.f;

// Another train at z = 0 with waypoints every `spacing` metres along +Z.
struct AiTrainScene {
  rh::World world;
  AIWayPointMovement* train = nullptr;

  AiTrainScene(int points, float spacing, float radius, float speed) {
    // The game state is global and a test here leaves it changed on the way, so each scene sets it
    // before its first tick.
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    rh::GameObject& o = world.createObject("OtherTrain");
    train = &o.addComponent<AIWayPointMovement>();
    for (int i = 0; i < points; ++i) {
      rh::GameObject& p = world.createObject("Waypoint" + std::to_string(i));
      // The first waypoint is at z = 0, where the train itself stands, and the last at spacing *
      // (points - 1).
      p.transform().setPosition({0, 0, spacing * static_cast<float>(i)});
      train->_WayPoints.emplace_back(&p);
    }
    train->_fWayPointRadius = radius;
    train->mf_Speed = speed;
    world.tick(kFrame);
  }
  float z() const { return train->transform().position().z; }
};

TEST(AIWayPointMovement, WaitsForItsStartAndStandsStillWhileTheGameIsNotBeingDriven) {
  AiTrainScene s(5, 10, 1, 10);
  for (int i = 0; i < 30; ++i) s.world.tick(kFrame);
  EXPECT_EQ(s.z(), 0) << "not started";
  s.train->mb_IsStart = true;
  GlobalVariables::mGameState = eGAME_STATE::Pause;
  for (int i = 0; i < 30; ++i) s.world.tick(kFrame);
  EXPECT_EQ(s.z(), 0) << "paused";
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  for (int i = 0; i < 60; ++i) s.world.tick(kFrame);
  // One tick covers 10 / 60, about 0.17 units, so the tolerance of 0.2 allows for a single frame's
  // step.
  EXPECT_NEAR(s.z(), 10, 0.2f) << "a second at 10 units a second";
}

TEST(AIWayPointMovement, ARadiusWiderThanTheSpacingSkipsOneWaypointAFrame) {
  // All six waypoints lie within 5 units, inside the radius of 10, and the train hardly moves. The
  // index could run to the end at once, but it must rise by one a tick: 1 to 5, and then stay at
  // 5.
  AiTrainScene s(6, 1, 10, 0.01f);
  s.train->mb_IsStart = true;
  for (int frame = 1; frame <= 5; ++frame) {
    s.world.tick(kFrame);
    EXPECT_EQ(s.train->waypointID, frame);
  }
  s.world.tick(kFrame);
  EXPECT_EQ(s.train->waypointID, 5) << "never past the last";
}

TEST(AIWayPointMovement, StopsOnItsLastWaypointAndGoesBackToTheFirstWhenReset) {
  AiTrainScene s(3, 10, 1, 20);
  s.train->mb_IsStart = true;
  // Three seconds at 20 units a second would cover 60, yet the train ends at exactly 20. The
  // radius of 1 does not make it stop short of the last waypoint.
  for (int i = 0; i < 180; ++i) s.world.tick(kFrame);
  EXPECT_EQ(s.train->waypointID, 2);
  EXPECT_FLOAT_EQ(s.z(), 20);
  for (int i = 0; i < 60; ++i) s.world.tick(kFrame);
  EXPECT_FLOAT_EQ(s.z(), 20) << "it goes no further";
  // The reset takes effect without a tick: position, index and start flag all go back, so the
  // train waits until mb_IsStart is set again.
  s.train->OnRequestToSetInitialPosition();
  EXPECT_EQ(s.train->waypointID, 0);
  EXPECT_FALSE(s.train->mb_IsStart);
  EXPECT_FLOAT_EQ(s.z(), 0);
}

TEST(HornGate, ClosesTheArmsOnTheFirstEntryOnlyUntilItIsReset) {
  testing_support::TrackScene s;
  TriggerPropertiesForTrain& volume = s.volume(eTRIGGER_STATE::HornGateClose, 80);
  auto& gate = volume.gameObject().addComponent<OnTriggerFunctionalities>();
  std::vector<rh::GameObject*> arms;
  for (const char* name : {"BarrierArm1_1", "BarrierArm1_2"}) {
    rh::GameObject& arm = s.world.createObject(name);
    arm.transform().setRotation(rh::quatFromEuler({310, 90, 0}));
    gate._ArrayOfSceneObjects.emplace_back(&arm);
    arms.push_back(&arm);
  }
  // The same angle may come back as -50 or as 310; adding 360 and taking the remainder gives 310
  // for both.
  auto armX = [&](size_t i) {
    const float x = rh::eulerFromQuat(arms[i]->transform().rotation()).x;
    return std::fmod(x + 360.f, 360.f);
  };
  auto raise = [&] {
    for (rh::GameObject* arm : arms) arm->transform().setRotation(rh::quatFromEuler({310, 90, 0}));
  };

  s.rollTo(80);
  EXPECT_EQ(gate.mTriggerState, eTRIGGER_STATE::None);
  // Strictly between raised (310) and down (360), which shows that the arms turn over time and do
  // not jump.
  EXPECT_GT(armX(0), 310.5f) << "on their way down";
  EXPECT_LT(armX(0), 359.5f);
  s.run(1.05f);
  // Down is 0 degrees, which may read as 359.95 or 0.05. Shifting by 180 turns these into 179.95
  // and 180.05, so one comparison covers both sides of the wrap.
  for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(std::fmod(armX(i) + 180.f, 360.f), 180, 0.1f) << "down across the road";
  EXPECT_NEAR(rh::eulerFromQuat(arms[0]->transform().rotation()).y, 90, 0.1f) << "turned about their own pivot only";

  // Raised by hand, the spent gate lets the train through again and again.
  raise();
  // The train crosses the volume backwards and then forwards, and the wait is longer than a full
  // closing, so a gate that still worked would have left 310.
  s.rollTo(50, -10);
  s.rollTo(100);
  s.run(1.1f);
  EXPECT_NEAR(armX(0), 310, 0.1f);

  // As a stretch of endless track coming round again resets its crossings.
  const RoadCrossingInfo record{&volume.gameObject(), &gate};
  ASSERT_TRUE(record.onTrigger);
  // The reset arms the gate again without moving the arms: the state returns to HornGateClose and
  // they stay at 310 until the next trigger, given here by a direct call instead of a roll.
  record.onTrigger->OnHornReset();
  s.frame();
  EXPECT_EQ(gate.mTriggerState, eTRIGGER_STATE::HornGateClose);
  EXPECT_NEAR(armX(1), 310, 0.1f);
  gate.OnTriggered();
  s.run(1.1f);
  EXPECT_NEAR(std::fmod(armX(1) + 180.f, 360.f), 180, 0.1f);
  EXPECT_EQ(gate.mTriggerState, eTRIGGER_STATE::None);
}

TEST(SceneryDisable, EachVolumeWaitsForItsOwnPartOfTheTrainAndFiresOnce) {
  struct Case {
    bool compartments;  // CharDisableHandler, else ObjectDisableHandler
    const char* name;
    const char* tag;
    bool fires;
  };
  // The compartment rows are all untagged, so the name alone decides: 1 and 4 fire, 5 is out of
  // range, and a small first letter does not match. The engine fires the scenery volume but not
  // the one for people.
  for (const Case& c : {Case{false, "Engine", "TrainDriver", true}, Case{false, "Compartment1", "Untagged", false},
                        Case{true, "Engine", "TrainDriver", false}, Case{true, "Compartment1", "Untagged", true},
                        Case{true, "Compartment4", "Untagged", true}, Case{true, "Compartment5", "Untagged", false},
                        Case{true, "compartment2", "Untagged", false}}) {
    SCOPED_TRACE(std::string(c.compartments ? "people: " : "scenery: ") + c.name);
    rh::World world;
    rh::GameObject& scenery = world.createObject("Scenery");
    rh::GameObject& volume = world.createObject("Volume");
    auto& box = volume.addComponent<rh::BoxCollider>();
    box.setTrigger(true);
    rh::GameObject& other = world.createObject(c.name);
    other.setTag(c.tag);
    auto& part = other.addComponent<rh::BoxCollider>();
    if (c.compartments) {
      auto& h = volume.addComponent<CharDisableHandler>();
      h.disableObject = &scenery;
      // The handler is called directly with the other part's collider, so the case does not depend
      // on positions or on a physics step.
      h.onTriggerEnter(part);
    } else {
      auto& h = volume.addComponent<ObjectDisableHandler>();
      h.disableObject = &scenery;
      h.onTriggerEnter(part);
    }
    // Hiding the scenery and spending the volume go together. A part that does not match must
    // leave the box enabled, so that the right part can still fire it later.
    EXPECT_EQ(scenery.activeSelf(), !c.fires);
    EXPECT_EQ(box.enabled(), !c.fires);
  }
}

}  // namespace
