// The engine's dispatcher of the track's trigger volumes: what each kind does
// on entry and exit, the volumes that work once, the tutorial volumes, and
// the crash into an obstacle. Real volumes on a real track, the train rolled
// through them.
#include <gtest/gtest.h>

#include <functional>

#include "cameras/CameraChangerHandler.h"
#include "platform/engine/Log.h"
#include "platform/physics/SphereCollider.h"
#include "support/TrackScene.h"
#include "train/CarAIEnableOnTrigger.h"
#include "train/InstructionTriggerScript.h"
#include "train/TrainSignalHandler.h"
#include "train/TrainStaticCamera.h"
#include "train/TrainStationTransform.h"

namespace {

using testing_support::TrackScene;
using Kind = eTRIGGER_STATE;
using Dir = eDIRECTION_TO_CHANGE;

// One row of the table below. setUp runs once the volume exists but before the train moves, so it
// can fill in the volume's fields, add components to its object, or put the director in a state
// that the entry must change. check runs after the roll, with the nose inside the volume.
struct EntryCase {
  const char* what;
  Kind kind;
  std::function<void(TrackScene&, TriggerPropertiesForTrain&)> setUp;
  std::function<void(TrackScene&, TriggerPropertiesForTrain&)> check;
};

// A fresh TrackScene is built for each row, with one volume at 80. Several rows first set the
// opposite of what they expect, so that a pass proves the entry did the work: the left platform
// starts from false, the signal from Green, and the snow that must go is switched on beforehand.
TEST(TrackDispatch, EachKindCallsItsOwnerOnEntry) {
  auto nothing = [](TrackScene&, TriggerPropertiesForTrain&) {};
  // Spent kinds show it by disabling this collider, and the station stop remembers it, so rows
  // read its enabled flag or compare its address.
  auto box = [](TriggerPropertiesForTrain& v) { return v.getComponent<rh::BoxCollider>(); };
  const EntryCase cases[] = {
      {"a speed limit posts its limit", Kind::SpeedLimiter, [](TrackScene&, TriggerPropertiesForTrain& v) { v.SpeedLimit = 35; },
       [](TrackScene& s, TriggerPropertiesForTrain&) {
         // The limit has to reach two places: the value the train keeps and the number on the
         // screen.
         EXPECT_EQ(s.train().m_iSpeedLimiterValue, 35);
         EXPECT_EQ(s.text("MaxSpeedText"), "35");
       }},
      {"a horn zone arms the horn", Kind::Horn, nothing,
       [](TrackScene& s, TriggerPropertiesForTrain&) { EXPECT_TRUE(s.director().mb_HornEnabled); }},
      {"a switch offers its side", Kind::DirectionChangeEnable,
       [](TrackScene&, TriggerPropertiesForTrain& v) { v.mDirection = Dir::Right; },
       [](TrackScene& s, TriggerPropertiesForTrain&) { EXPECT_EQ(s.director().mDirectionToChange, Dir::Right); }},
      {"a switch offers its other side when told to", Kind::DirectionChangeEnable,
       [](TrackScene&, TriggerPropertiesForTrain& v) {
         // Both sides are filled in with different values so the result tells which was used. With
         // the flag set, mFakeDirection (Left) reaches the director and mDirection (Right) does
         // not; the row before, without the flag, gets mDirection.
         v.mDirection = Dir::Right;
         v.mb_IsFakeDirectionAvalaiable = true;
         v.mFakeDirection = Dir::Left;
       },
       [](TrackScene& s, TriggerPropertiesForTrain&) { EXPECT_EQ(s.director().mDirectionToChange, Dir::Left); }},
      {"a station stop arms the stop", Kind::StationStop, nothing,
       [=](TrackScene& s, TriggerPropertiesForTrain& v) {
         // Entry sets the flag and also keeps the address of this volume's own box.
         // AStationStopLeftWithoutStoppingIsSpent checks that leaving clears both.
         const TrainCollisionHandler& d = *s.train()._scrEngineColliderScript.get();
         EXPECT_TRUE(d.mb_IsStationTriggered);
         EXPECT_EQ(d._cCollider.get(), box(v));
       }},
      {"a left platform", Kind::LeftTrainStationTrigger,
       [](TrackScene& s, TriggerPropertiesForTrain& v) {
         // The platform is found through a TrainStationTransform on the volume's own object, and
         // it becomes the director's current target.
         v.gameObject().addComponent<TrainStationTransform>()._stationTransform = &s.world.createObject("Platform");
         s.director().mb_IsStationLeftSide = false;
       },
       [](TrackScene& s, TriggerPropertiesForTrain&) {
         EXPECT_TRUE(s.director().mb_IsStationLeftSide);
         ASSERT_TRUE(s.director()._currentTraget);
         EXPECT_EQ(s.director()._currentTraget->name(), "Platform");
       }},
      {"a right platform", Kind::RightTrainStationTrigger, nothing,
       [](TrackScene& s, TriggerPropertiesForTrain&) { EXPECT_FALSE(s.director().mb_IsStationLeftSide); }},
      {"passing a red signal costs the penalty", Kind::TrainSignalAlertExit,
       [](TrackScene& s, TriggerPropertiesForTrain&) { s.director().mi_XPPoint = 160; },
       [](TrackScene& s, TriggerPropertiesForTrain&) {
         // The penalty is 100 points: 160 before the signal leaves 60 after it.
         EXPECT_EQ(s.director().mi_XPPoint, 60);
         EXPECT_EQ(s.text("WarningText"), "Signal broke");
       }},
      {"a signal's alert turns it red and is spent", Kind::TrainSignalAlert,
       [](TrackScene&, TriggerPropertiesForTrain& v) { v.gameObject().addComponent<TrainSignalHandler>().mCurrentSignal = e_TRAIN_SIGNAL::Green; },
       [=](TrackScene&, TriggerPropertiesForTrain& v) {
         EXPECT_EQ(v.getComponent<TrainSignalHandler>()->mCurrentSignal, e_TRAIN_SIGNAL::Red);
         EXPECT_FALSE(box(v)->enabled());
       }},
      {"a car start is spent", Kind::AICarStart, [](TrackScene&, TriggerPropertiesForTrain& v) { v.gameObject().addComponent<CarAIEnableOnTrigger>(); },
       [=](TrackScene&, TriggerPropertiesForTrain& v) { EXPECT_FALSE(box(v)->enabled()); }},
      {"a camera spot without its camera does nothing", Kind::StaticCameraEntry, nothing,
       [](TrackScene& s, TriggerPropertiesForTrain&) { EXPECT_FALSE(s.director().isStaticCamera); }},
      {"a camera spot holds the camera", Kind::StaticCameraEntry,
       [](TrackScene& s, TriggerPropertiesForTrain& v) {
         // The camera's target comes from the TrainStaticCamera on the volume's object. The row
         // before has no such component, and there the entry must leave isStaticCamera false.
         auto& spot = v.gameObject().addComponent<TrainStaticCamera>();
         spot._currentTransform = &s.world.createObject("Spot");
       },
       [](TrackScene& s, TriggerPropertiesForTrain&) {
         EXPECT_TRUE(s.director().isStaticCamera);
         ASSERT_TRUE(s.director()._currentTraget);
         EXPECT_EQ(s.director()._currentTraget->name(), "Spot");
       }},
      {"leaving a camera spot returns to the free view", Kind::StaticCameraExit,
       [](TrackScene& s, TriggerPropertiesForTrain&) {
         // Both fields start away from their expected end values, so the exit must clear the flag
         // and also put the view index back from 1 to 0.
         s.director().isStaticCamera = true;
         s.director().iCameraCurrentView = 1;
       },
       [](TrackScene& s, TriggerPropertiesForTrain&) {
         EXPECT_FALSE(s.director().isStaticCamera);
         EXPECT_EQ(s.director().iCameraCurrentView, 0);
       }},
      {"a tunnel takes the cab view", Kind::TunnelStaticCameraEntry, nothing,
       [](TrackScene& s, TriggerPropertiesForTrain&) {
         // The tunnel changes three things together: the director's flag, the global camera mode
         // and the cockpit's visibility. The camera mode lives in GlobalVariables, not in the
         // scene.
         EXPECT_TRUE(s.director().isTrainOnTunnel);
         EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::FrontView);
         EXPECT_TRUE(s.cockpitShown());
       }},
      {"snow comes", Kind::SnowEffectOn, nothing,
       [](TrackScene& s, TriggerPropertiesForTrain&) { EXPECT_TRUE(s.object("Snow").activeSelf()); }},
      {"snow goes", Kind::SnowEffectOff, [](TrackScene& s, TriggerPropertiesForTrain&) { s.object("Snow").setActive(true); },
       [](TrackScene& s, TriggerPropertiesForTrain&) { EXPECT_FALSE(s.object("Snow").activeSelf()); }},
      {"rain comes", Kind::RainEffectOn, nothing,
       [](TrackScene& s, TriggerPropertiesForTrain&) { EXPECT_TRUE(s.object("Rain_Drop").activeSelf()); }},
      {"rain goes", Kind::RainEffectOff, [](TrackScene& s, TriggerPropertiesForTrain&) { s.object("Rain_Drop").setActive(true); },
       [](TrackScene& s, TriggerPropertiesForTrain&) { EXPECT_FALSE(s.object("Rain_Drop").activeSelf()); }},
      {"the showcase's camera changer only says so", Kind::MenuCameraChanger,
       [](TrackScene&, TriggerPropertiesForTrain& v) { v.gameObject().addComponent<CameraChangerHandler>()._cameraIndex = 2; },
       [](TrackScene&, TriggerPropertiesForTrain&) {}},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.what);
    TrackScene s;
    TriggerPropertiesForTrain& v = s.volume(c.kind, 80);
    c.setUp(s, v);
    // Capturing starts after setUp and before the roll, so the log holds what the entry itself
    // wrote.
    rh::LogCapture log;
    s.rollTo(80);  // the engine's nose (4 m ahead of its middle) is in
    c.check(s, v);
    // This kind's check is empty because its result is a log message, and check is not handed the
    // log. The index 2 given in setUp must come back as the 2 in the first message.
    if (c.kind == Kind::MenuCameraChanger) {
      EXPECT_TRUE(log.contains("RequestToSwitchCamera :2"));
      EXPECT_TRUE(log.contains("MenuCameraChanger"));
    }
    // This holds for all rows, including volumes that are spent on entry and the camera spot that
    // does nothing: the handler still points at the volume it has just met.
    EXPECT_EQ(s.train()._scrEngineColliderScript->_TriggerScript.get(), &v);
  }
}

// The same drive is made twice, with and without the horn. The charge falls on leaving the zone,
// not on entering it, because the driver has until then to sound the horn.
TEST(TrackDispatch, AHornZoneCostsThePenaltyOnceWhenMissedAndNothingWhenSounded) {
  for (const bool sounded : {false, true}) {
    SCOPED_TRACE(sounded ? "sounded" : "missed");
    TrackScene s;
    s.director().mi_XPPoint = 500;
    TriggerPropertiesForTrain& zone = s.volume(Kind::Horn, 80, 40);
    s.rollTo(100);
    EXPECT_TRUE(s.director().mb_HornEnabled);
    if (sounded) s.director().OnHornClick();
    // Read after the click, so any change of points made by sounding the horn is left out and the
    // later checks measure the zone's charge alone. A missed zone with 500 points at this moment
    // leaves 400.
    const int before = s.director().mi_XPPoint;
    s.rollTo(126);  // the tail has just left it
    EXPECT_FALSE(zone.gameObject().activeSelf()) << "a zone works once";
    EXPECT_EQ(s.director().mi_XPPoint, before - (sounded ? 0 : 100));
    EXPECT_EQ(s.text("WarningText"), sounded ? "" : "- 100XP");
    // The zone's object is inactive by now, so reversing over the same stretch neither arms the
    // horn again nor takes a second 100 points.
    s.rollTo(60, -10);  // back through where it was
    EXPECT_FALSE(s.director().mb_HornEnabled);
    EXPECT_EQ(s.director().mi_XPPoint, before - (sounded ? 0 : 100));
  }
}

// Leaving without a stop ends the offer in three ways: the flag is cleared, the remembered
// collider is dropped, and the volume's box is disabled. The disabled box is what keeps the
// reversing train from arming the stop again.
TEST(TrackDispatch, AStationStopLeftWithoutStoppingIsSpent) {
  TrackScene s;
  TriggerPropertiesForTrain& stop = s.volume(Kind::StationStop, 80, 30);
  const TrainCollisionHandler& d = *s.train()._scrEngineColliderScript.get();
  s.rollTo(100);
  EXPECT_TRUE(d.mb_IsStationTriggered);
  s.rollTo(130);
  EXPECT_FALSE(d.mb_IsStationTriggered);
  EXPECT_FALSE(stop.getComponent<rh::BoxCollider>()->enabled());
  EXPECT_FALSE(d._cCollider);
  s.rollTo(95, -5);  // reversing back into it
  EXPECT_FALSE(d.mb_IsStationTriggered);
}

TEST(TrackDispatch, ASwitchsCloseEndsTheOfferForwardAndOffersItAgainInReverse) {
  TrackScene s;
  s.volume(Kind::DirectionChangeDisable, 80).mDirection = Dir::Left;
  // No volume opens the offer in this scene, so it is opened by hand. Without this the direction
  // might be None before the train moves, and the forward check would prove nothing.
  s.director().ResetDirectionChangeValue(Dir::Left);
  s.rollTo(100);
  EXPECT_EQ(s.director().mDirectionToChange, Dir::None);
  // The same volume acts by direction of travel. Forward it sets None; backwards it puts its own
  // mDirection, Left, on offer again, since the switch then lies ahead once more.
  s.rollTo(60, -10);
  EXPECT_EQ(s.director().mDirectionToChange, Dir::Left);
}

// Both volumes begin with a box. After one frame the offer's box is off and a trigger sphere of
// radius 1.5 does its work, while the speed limit beside it keeps its box and gains no sphere.
TEST(TrackDispatch, ASwitchOfferIsASmallSphereOnceTheSceneRuns) {
  TrackScene s;
  TriggerPropertiesForTrain& offer = s.volume(Kind::DirectionChangeEnable, 300);
  TriggerPropertiesForTrain& limit = s.volume(Kind::SpeedLimiter, 320);
  s.frame();
  EXPECT_FALSE(offer.getComponent<rh::BoxCollider>()->enabled());
  const rh::SphereCollider* sphere = offer.getComponent<rh::SphereCollider>();
  ASSERT_TRUE(sphere);
  EXPECT_FLOAT_EQ(sphere->radius(), 1.5f);
  EXPECT_TRUE(sphere->isTrigger());
  EXPECT_TRUE(limit.getComponent<rh::BoxCollider>()->enabled());
  EXPECT_FALSE(limit.getComponent<rh::SphereCollider>());
}

TEST(TrackDispatch, OnlyTheEnginesHandlerReadsTheVolumes) {
  TrackScene s;
  // The train still rolls through both volumes; clearing IsEngine alone must make the handler pass
  // them by. The limit stays at 60 instead of dropping to the volume's 20.
  s.train()._scrEngineColliderScript->IsEngine = false;
  s.volume(Kind::SpeedLimiter, 80).SpeedLimit = 20;
  s.volume(Kind::Horn, 100);
  s.rollTo(110);
  EXPECT_EQ(s.train().m_iSpeedLimiterValue, 60);
  EXPECT_FALSE(s.director().mb_HornEnabled);
}

TEST(TrackDispatch, TutorialVolumesRaiseTheirCardOnceAndNoTriggerDoesNothing) {
  using Trigger = e_INSTRUCTION_TRIGGER;
  using Card = e_INSTRUCTION_STATE;
  struct Case {
    Trigger trigger;
    Card card, subCard;
  };
  // The two direction triggers also choose a sub-card. The other rows expect CameraFreeHandMode,
  // the value set before the roll, which means that the sub-state was left untouched.
  for (const Case& c : {Case{Trigger::SpeedTrigger, Card::SpeedLimit, Card::CameraFreeHandMode},
                        Case{Trigger::ChangeDirectionLeft_Trigger, Card::ChangeDirection, Card::ChangeDirection_Left},
                        Case{Trigger::ChangeDirectionRight_Trigger, Card::ChangeDirection, Card::ChangeDirection_Right},
                        Case{Trigger::HornTrigger, Card::Horn, Card::CameraFreeHandMode},
                        Case{Trigger::StationStopTrigger, Card::Break, Card::CameraFreeHandMode},
                        Case{Trigger::AITrainSignalTrigger, Card::Signals, Card::CameraFreeHandMode},
                        Case{Trigger::NoTrigger, Card::NoInstruction, Card::CameraFreeHandMode}}) {
    SCOPED_TRACE(enumName(c.trigger));
    TrackScene s;
    // These are globals and outlive the scene, so they are set again for each row; otherwise a
    // sub-card from the row before could pass for a result of this one.
    GlobalVariables::mInsTrigger = Trigger::NoTrigger;
    GlobalVariables::mInsSubState = Card::CameraFreeHandMode;
    rh::GameObject& lesson = s.box("Lesson", 80);
    lesson.addComponent<InstructionTriggerScript>().mTriggerState = c.trigger;
    s.rollTo(80);
    EXPECT_EQ(GlobalVariables::mInsState, c.card);
    EXPECT_EQ(GlobalVariables::mInsSubState, c.subCard);
    // The speed lesson is the one trigger that stays recorded after its card is raised; the others
    // leave NoTrigger here.
    EXPECT_EQ(GlobalVariables::mInsTrigger, c.trigger == Trigger::SpeedTrigger ? Trigger::SpeedTrigger : Trigger::NoTrigger);
    EXPECT_EQ(lesson.getComponent<rh::BoxCollider>()->enabled(), c.trigger == Trigger::NoTrigger);
    // The card and the spent box are checked at once, but the held game and the stopped clock only
    // after this short run.
    s.run(0.3f);
    // A card holds the game until it is confirmed.
    EXPECT_EQ(GlobalVariables::mGameState, c.trigger == Trigger::NoTrigger ? eGAME_STATE::GamePlay : eGAME_STATE::Instruction);
    EXPECT_EQ(s.world.timeScale(), c.trigger == Trigger::NoTrigger ? 1.f : 0.f);
    s.world.setTimeScale(1);
  }
}

TEST(TrackDispatch, AnObstacleFailsTheLevelOnceWithOneCrashMark) {
  TrackScene s;
  // The tag is what tells the dispatcher to treat a box as an obstacle. The box is 2 deep and
  // centred on z, so its near face stands 1 before it: the crate at 100 is met at 99.
  auto obstacle = [&](const char* name, float z) -> rh::GameObject& {
    rh::GameObject& o = s.world.createObject(name);
    o.setTag("Obstacle");
    o.transform().setPosition({0, 2, z});
    o.addComponent<rh::BoxCollider>().setSize({2, 2, 2});
    return o;
  };
  rh::GameObject& fence = s.world.createObject("Fence");  // not an obstacle
  fence.transform().setPosition({0, 2, 70});
  fence.addComponent<rh::BoxCollider>().setSize({2, 2, 1});
  rh::GameObject& first = obstacle("Crate", 100);
  obstacle("Second", 104);
  rh::LogCapture log;
  s.rollTo(95);
  // The speed is set again on every frame so the train is driven on after the hit. That gives
  // repeated contacts and the second crate, 4 further on, their chance to cause another failure,
  // which the counts below must not show.
  for (int i = 0; i < 60; ++i) {
    s.guide().setSpeed(10);
    s.frame();
  }
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
  EXPECT_EQ(log.count(" show fail LevelFailed"), 1u);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::CrashView);
  EXPECT_TRUE(s.director().mb_IsBreak);
  int views = 0;
  for (rh::Transform* c : s.engine().transform().children()) views += c->gameObject().name() == "LevelFailedCameraView";
  EXPECT_EQ(views, 1);
  const rh::GameObject* view = s.engine().transform().find("LevelFailedCameraView") ? &s.engine().transform().find("LevelFailedCameraView")->gameObject() : nullptr;
  ASSERT_TRUE(view);
  EXPECT_NEAR(view->transform().position().z, 99.f, 0.6f);  // where the nose met the crate
  // The crate was made with a collider and no body, so a Rigidbody found here was added by the
  // crash, with a mass of 500.
  const rh::Rigidbody* knocked = first.getComponent<rh::Rigidbody>();
  ASSERT_TRUE(knocked);
  EXPECT_FLOAT_EQ(knocked->mass(), 500.f);
  EXPECT_FALSE(s.engine().railGuide()) << "the train has left the rails";
}

TEST(TrackDispatch, AnObstacleOutsideTheDriveIsIgnored) {
  TrackScene s;
  // Set after the scene is built, so nothing in the scene's own construction can overwrite it. The
  // crate must then gain no Rigidbody, the mark that a hit leaves in the test above.
  GlobalVariables::mGameState = eGAME_STATE::Pause;
  rh::GameObject& o = s.world.createObject("Crate");
  o.setTag("Obstacle");
  o.transform().setPosition({0, 2, 60});
  o.addComponent<rh::BoxCollider>().setSize({2, 2, 2});
  s.frame(5);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause);
  EXPECT_FALSE(o.getComponent<rh::Rigidbody>());
}

}  // namespace
