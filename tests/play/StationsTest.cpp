// Station stops: the doors, the passengers walking off and on, the countdown
// standing still, the departure, the remaining stops and the last station
// completing the level; the endless station bonus.
#include <gtest/gtest.h>

#include "core/CoinBalance.h"
#include "platform/engine/Log.h"
#include "support/LevelTestScene.h"

namespace {

using testing_support::LevelOptions;
using testing_support::LevelTestScene;
using State = eGAME_STATE;

// What the train motion does when the engine comes to rest inside a stop volume.
void stopInStation(LevelTestScene& level) {
  // The stop is set up by hand instead of by driving in: the dispatcher is given a volume and the
  // flag that it was entered, then the wheels are stopped. The frame at the end lets the game
  // notice, so callers can check the new state at once. Each call makes its own volume, so a level
  // can be stopped in more than once.
  TrainCollisionHandler& dispatcher = *level.train()._scrEngineColliderScript.get();
  auto& volume = level.world.createObject("StopVolume").addComponent<rh::BoxCollider>();
  dispatcher._cCollider = &volume;
  dispatcher.mb_IsStationTriggered = true;
  level.setWheelSpeed(0);
  level.frame();
}

rh::Vec3 at(LevelTestScene& level, const std::string& name) { return level.object(name).transform().position(); }

TEST(Stations, TheOnlyStopIsTheLastAndCompletesTheLevelThreeSecondsAfterTheDoorsOpen) {
  LevelTestScene level({.passengers = true});
  level.startDriving();
  level.world.prefs().setInt("CurrentLevel_Playerpref", 7);
  level.run(2);
  // Read before the stop, to show further down that the time the doors are open costs nothing but
  // the frame or so it took to stop.
  const float countdown = level.timer().mf_LevelCompleteTimer;
  rh::LogCapture log;
  stopInStation(level);
  EXPECT_EQ(GlobalVariables::mGameState, State::LastStation);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::StationView);
  EXPECT_FLOAT_EQ(level.engine().drag(), 100);
  EXPECT_EQ(level.text("WarningText"), "Station Reached");
  EXPECT_TRUE(level.canvasShown("Catch-LeaveTrain"));
  EXPECT_FALSE(level.canvasShown("GamePlayUICanvas"));
  EXPECT_FALSE(level.timer().isTimmerUpdate) << "the countdown stands while the doors are open";
  EXPECT_TRUE(log.contains("OnStationLeaveTrain"));
  // The remaining stops are counted down on arrival, not at the departure; with none left, this
  // stop is the last station.
  EXPECT_EQ(level.director()._scrLevelData->_levelInfo[0]._LevelStop, 0);

  // Passenger i gets off by door point i of its own side: the first on the
  // left at point 0, the second on the right at point 1.
  std::vector<rh::GameObject*> off;
  // The end points share the name prefix with the passengers, so names holding "End" are left out.
  // Inactive objects are skipped too, which leaves those who have stepped out, in the order of the
  // world's root objects; the checks by index below rely on that order.
  for (rh::GameObject* o : level.world.rootObjects())
    if (o->activeSelf() && o->name().rfind("Leaving", 0) == 0 && o->name().find("End") == std::string::npos)
      off.push_back(o);
  ASSERT_EQ(off.size(), 2u);
  // The tolerance leaves room for a first step, as they may already be walking by the end of the
  // frame.
  EXPECT_NEAR(glm::distance(off[0]->transform().position(), at(level, "DoorPointL0")), 0, 0.3f);
  EXPECT_NEAR(glm::distance(off[1]->transform().position(), at(level, "DoorPointR1")), 0, 0.3f);
  // 2.9 and then 0.2 seconds put the checks on either side of the three-second mark.
  level.run(2.9f);
  EXPECT_EQ(GlobalVariables::mGameState, State::LastStation);
  EXPECT_NEAR(level.timer().mf_LevelCompleteTimer, countdown - 0.02f, 0.05f);
  level.run(0.2f);
  EXPECT_EQ(GlobalVariables::mGameState, State::LevelComplete);
  EXPECT_FLOAT_EQ(level.engine().drag(), 0);
  EXPECT_TRUE(log.contains(" Level Complete"));
  EXPECT_EQ(level.world.prefs().getInt("RateUs"), 1);
  // The walk goes on after the level is complete, so the game state must not freeze those still on
  // their way.
  level.run(10);
  // The ones who got off walked to their end points and stay there.
  EXPECT_NEAR(glm::distance(off[0]->transform().position(), at(level, "LeavingEnd0")), 0, 0.05f);
  EXPECT_NEAR(glm::distance(off[1]->transform().position(), at(level, "LeavingEnd1")), 0, 0.05f);
  EXPECT_TRUE(off[0]->activeSelf());
}

TEST(Stations, AMiddleStopDepartsRetiresTheStationAndPointsOnToTheNext) {
  LevelTestScene level({.stops = 2, .passengers = true});
  level.startDriving();
  // The stop switches to the station view by itself, so only a view other than the starting one
  // shows that the departure restores what was held before.
  level.director().OnChangeCameraButtonClick();  // the cab view, to come back to
  rh::LogCapture log;
  stopInStation(level);
  EXPECT_EQ(GlobalVariables::mGameState, State::MiddleStation);
  const float countdown = level.timer().mf_LevelCompleteTimer;

  // Boarding at a middle station is the door button's: the platform is on the left.
  level.tap("DoorOpen");
  // Half a second catches the passenger midway, between x = -6 and the doors, which shows a walk
  // and not a jump.
  level.run(0.5f);
  const rh::Vec3 passenger = at(level, "MiddlePassenger0");
  EXPECT_LT(passenger.x, -1.f) << "walking towards the left doors";
  EXPECT_GT(passenger.x, -6.f);
  // This makes 3.1 seconds since the door button, just past the departure.
  level.run(2.6f);
  EXPECT_EQ(GlobalVariables::mGameState, State::GamePlay) << "the stop's own door sequence departs after 3 s";
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::FrontView) << "back to the view held before";
  EXPECT_TRUE(level.timer().isTimmerUpdate);
  EXPECT_TRUE(level.canvasShown("GamePlayUICanvas"));
  EXPECT_FALSE(level.canvasShown("Catch-LeaveTrain"));
  // The station left behind is switched off as a whole: its stop volume can't trigger again, its
  // board goes, and the blocker no longer bars the way.
  EXPECT_FALSE(level.object("StationStop0").getComponent<rh::BoxCollider>()->enabled());
  EXPECT_FALSE(level.object("StopPoint0").activeSelf());
  EXPECT_FALSE(level.object("RoadBlocker0").activeSelf());
  // The index moves on only about a second after the departure, so it still names the old station
  // here and the new one after the two short runs below.
  EXPECT_EQ(level.director()._iCurrentStationIndex, 0);
  level.run(0.5f);
  EXPECT_FALSE(level.object("MiddlePassenger0").activeSelf()) << "boarded passengers are gone 3 s after walking";
  level.run(0.6f);
  EXPECT_EQ(level.director()._iCurrentStationIndex, 1);
  EXPECT_TRUE(log.contains("GoAgain"));
  EXPECT_EQ(level.text("WarningText"), "Go Ahead for Next Station");
  EXPECT_LT(level.timer().mf_LevelCompleteTimer, countdown) << "the countdown went on from where it stopped";
  // 4.2 seconds have run since the value was read, and the doors took 3 of them, so at most 1.2
  // may be missing.
  EXPECT_GT(level.timer().mf_LevelCompleteTimer, countdown - 1.2f);

  level.run(3);
  // The second of two stops, so the same steps now lead to the last station and not to another
  // departure.
  stopInStation(level);
  EXPECT_EQ(GlobalVariables::mGameState, State::LastStation);
  level.run(3.1f);
  EXPECT_EQ(GlobalVariables::mGameState, State::LevelComplete);
}

TEST(Stations, TheFirstStationsPassengersWalkToTheNearestDoorsOfTheirSideAndAreGoneThreeSecondsLater) {
  LevelTestScene level({.passengers = true});
  level.frame();
  // The automatic start boards them at once; they set off after 0.1 s.
  EXPECT_NEAR(at(level, "WaitingLeft").x, -6, 1e-4f);
  level.run(1.2f);
  const rh::Vec3 left = at(level, "WaitingLeft"), right = at(level, "WaitingRight");
  EXPECT_GT(left.x, -6.f);
  EXPECT_LT(right.x, 6.f);
  // Three seconds in, they have reached the doors but are still there: the three seconds until
  // they vanish count from setting off at 0.1 s, so they end between this check and the one 0.2 s
  // later.
  level.run(1.8f);
  EXPECT_NEAR(glm::distance(at(level, "WaitingLeft"), at(level, "DoorPointL0")), 0, 0.05f) << "the nearer left door";
  EXPECT_NEAR(glm::distance(at(level, "WaitingRight"), at(level, "DoorPointR0")), 0, 0.05f);
  EXPECT_TRUE(level.object("WaitingLeft").activeSelf());
  level.run(0.2f);
  EXPECT_FALSE(level.object("WaitingLeft").activeSelf());
  EXPECT_FALSE(level.object("WaitingRight").activeSelf());
}

TEST(Stations, APassengerOutOfReachOfEveryDoorStaysAndIsStillHidden) {
  LevelTestScene level({.passengers = true});
  // Moved before the first frame, because boarding starts by itself and picks the doors from where
  // the passenger stands then.
  level.object("WaitingLeft").transform().setPosition({-2000, 0, 50});
  level.run(2);
  EXPECT_NEAR(at(level, "WaitingLeft").x, -2000, 1e-3f);
  // The hiding goes by time and not by arrival, so it comes at the same 3.1 seconds as for those
  // who did reach a door.
  level.run(1.2f);
  EXPECT_FALSE(level.object("WaitingLeft").activeSelf());
}

TEST(Stations, AnEndlessStationPaysOnlyWhenReachedInTimeAndDepartsAfterSixSeconds) {
  for (bool inTime : {true, false}) {
    SCOPED_TRACE(inTime);
    LevelTestScene level({.passengers = true});
    level.startDriving();
    // This is a global that outlives the level, so it is set back at the end of each round;
    // otherwise the next level would start as an endless one.
    GlobalVariables::isEndlessMode = true;
    level.world.prefs().setInt(CoinBalance::kKey, 100);
    // A running countdown is what counts as being in time: with it the stop adds 500 to the 100
    // coins, without it the balance stays.
    level.timer().isTimmerUpdate = inTime;
    const float countdown = level.timer().mf_LevelCompleteTimer;
    rh::LogCapture log;
    stopInStation(level);
    EXPECT_EQ(GlobalVariables::mGameState, State::Station);
    EXPECT_EQ(level.world.prefs().getInt(CoinBalance::kKey), inTime ? 600 : 100);
    EXPECT_EQ(log.contains("Reached in Time"), inTime);
    EXPECT_FALSE(level.timer().isTimmerUpdate);
    // An endless stop lasts six seconds, twice a level's stop, and is checked at 5.9 and 6.1.
    level.run(5.9f);
    EXPECT_EQ(GlobalVariables::mGameState, State::Station);
    level.run(0.2f);
    EXPECT_EQ(GlobalVariables::mGameState, State::GamePlay);
    // This holds in both rounds, even where the countdown was already standing before the stop.
    EXPECT_TRUE(level.timer().isTimmerUpdate) << "the departure restarts the countdown";
    EXPECT_NEAR(level.timer().mf_LevelCompleteTimer, countdown, 0.3f) << "without resetting it";
    GlobalVariables::isEndlessMode = false;
  }
}

}  // namespace
