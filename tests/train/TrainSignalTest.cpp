// Signals: red as the player's train runs into the alert, green once the
// other train reaches the clearing point (and the penalty volume past the
// signal goes with it), the green glow for 5 s, and the reset of a stretch
// used again.
#include <gtest/gtest.h>

#include "platform/physics/Rigidbody.h"
#include "support/TrackScene.h"
#include "train/AITrainSignalHandler.h"
#include "train/TrainSignalHandler.h"

namespace {

using testing_support::TrackScene;
using Kind = eTRIGGER_STATE;
using Aspect = e_TRAIN_SIGNAL;

// A signal at z = 200 with its alert at 100, its passed volume at 202 and a
// clearing point off to the side at x = 20.
struct Signal {
  // Builds the whole stretch and wires it both ways: the clearing point knows the handler it
  // reports to, and the handler holds the three colliders that it switches off as they are used
  // and on again at a reset.
  explicit Signal(TrackScene& s, Aspect start = Aspect::Green) : scene(s) {
    rh::GameObject& post = s.world.createObject("Signal");
    for (const auto& [name, out] : {std::pair{"RedLamp", &red}, std::pair{"GreenLamp", &green}, std::pair{"RedHalo", &redHalo},
                              std::pair{"GreenHalo", &greenHalo}})
      *out = &s.world.createObject(name, &post.transform());
    red->setActive(start == Aspect::Red);
    TriggerPropertiesForTrain& alertVolume = s.volume(Kind::TrainSignalAlert, 100);
    handler = &alertVolume.gameObject().addComponent<TrainSignalHandler>();
    handler->mCurrentSignal = start;
    handler->mg_signalRed = red;
    handler->mg_signalGreen = green;
    handler->SignalEffect = {redHalo, greenHalo};
    alert = alertVolume.getComponent<rh::BoxCollider>();
    passed = s.volume(Kind::TrainSignalAlertExit, 202).getComponent<rh::BoxCollider>();
    handler->_trainAlertEntryCollider = alert;
    handler->_trainAlertExitCollider = passed;
    rh::GameObject& point = s.box("Clear", 0);
    // The box is made on the track and then moved aside, so the player's train rolling along the
    // track never fires it.
    point.transform().setPosition({20, 2.5f, 150});
    point.addComponent<AITrainSignalHandler>()._trainSignalHandler = handler;
    clear = point.getComponent<rh::BoxCollider>();
    handler->AISignalCollider = clear;
  }
  // The other train, tagged as obstacles are, driven into the clearing point.
  void otherTrainClears(const char* tag = "Obstacle") {
    rh::GameObject& other = scene.world.createObject("OtherTrain");
    other.setTag(tag);
    other.transform().setPosition({20, 2, 120});
    other.addComponent<rh::BoxCollider>().setSize({2, 2, 10});
    // A kinematic body stays where the loop puts it, so forces cannot push it off its path.
    other.addComponent<rh::Rigidbody>().setKinematic(true);
    // Steps of 1 with a box 10 long keep the train overlapping the point at z = 150 for several
    // frames, so it cannot jump across without being noticed.
    for (float z = 120; z < 170; z += 1) {
      other.transform().setPosition({20, 2, z});
      scene.frame();
    }
  }
  bool lit(rh::GameObject* lamp) const { return lamp->activeSelf(); }

  TrackScene& scene;
  TrainSignalHandler* handler = nullptr;
  rh::GameObject *red = nullptr, *green = nullptr, *redHalo = nullptr, *greenHalo = nullptr;
  rh::BoxCollider *alert = nullptr, *passed = nullptr, *clear = nullptr;
};

TEST(TrainSignal, TurnsRedOnTheAlertAndGreenWhenTheOtherTrainClears) {
  TrackScene s;
  Signal sig(s);
  s.frame();
  EXPECT_TRUE(sig.lit(sig.green));  // clear from afar
  EXPECT_FALSE(sig.lit(sig.red));
  EXPECT_FALSE(sig.lit(sig.redHalo) || sig.lit(sig.greenHalo));
  s.rollTo(100);
  EXPECT_EQ(sig.handler->mCurrentSignal, Aspect::Red);
  EXPECT_TRUE(sig.lit(sig.red) && sig.lit(sig.redHalo));
  EXPECT_FALSE(sig.lit(sig.green) || sig.lit(sig.greenHalo));
  EXPECT_FALSE(sig.alert->enabled());
  // While the signal is red the volume past it must stay on, since that is what makes running the
  // signal cost points.
  EXPECT_TRUE(sig.passed->enabled());
  sig.otherTrainClears();
  EXPECT_EQ(sig.handler->mCurrentSignal, Aspect::Green);
  EXPECT_TRUE(sig.lit(sig.green) && sig.lit(sig.greenHalo));
  EXPECT_FALSE(sig.lit(sig.red) || sig.lit(sig.redHalo));
  EXPECT_FALSE(sig.passed->enabled()) << "passing a green signal costs nothing";
  EXPECT_FALSE(sig.clear->enabled()) << "the clearing point fires once";
  s.run(5.1f);
  EXPECT_FALSE(sig.lit(sig.greenHalo)) << "the glow goes after 5 s";
  EXPECT_TRUE(sig.lit(sig.green)) << "the lamp stays";
}

TEST(TrainSignal, ClearedBeforeTheTrainArrivesItStillShowsRedButCostsNothing) {
  TrackScene s;
  Signal sig(s);
  // The clearing point is used up before the player arrives, so nothing can turn the signal green
  // again after the alert.
  sig.otherTrainClears();
  EXPECT_EQ(sig.handler->mCurrentSignal, Aspect::Green);
  // Starting from 300 leaves something to lose, so a penalty would be visible.
  s.director().mi_XPPoint = 300;
  // 215 lies beyond the volume at 202. The early clear has switched that volume off and the alert
  // does not bring it back, so the train passes a red signal without a penalty.
  s.rollTo(215);
  EXPECT_EQ(sig.handler->mCurrentSignal, Aspect::Red) << "the clearing point has already fired";
  EXPECT_EQ(s.director().mi_XPPoint, 300);
  EXPECT_NE(s.text("WarningText"), "Signal broke");
}

TEST(TrainSignal, OnlyTheOtherTrainClearsIt) {
  TrackScene s;
  Signal sig(s);
  s.rollTo(100);
  // Size, path and speed are the same as in the other tests, so the tag alone makes the
  // difference. The point stays on and can still be fired by the right train.
  sig.otherTrainClears("Untagged");
  EXPECT_EQ(sig.handler->mCurrentSignal, Aspect::Red);
  EXPECT_TRUE(sig.clear->enabled());
}

TEST(TrainSignal, ARedStartShowsTheRedLampAndAResetShowsNoneWithEveryVolumeOn) {
  TrackScene s;
  Signal sig(s, Aspect::Red);
  // Both lamps are lit on purpose: the first frame has to put out the one that does not match the
  // start aspect.
  sig.green->setActive(true);
  s.frame();
  EXPECT_TRUE(sig.lit(sig.red));
  EXPECT_FALSE(sig.lit(sig.green));
  // Clearing first and then rolling past the alert at 100 uses up all three volumes and leaves a
  // lamp lit, so the reset has everything to undo.
  sig.otherTrainClears();
  s.rollTo(120);
  sig.handler->_AITrainSignalReset();
  // The aspect goes back to red although both lamps are dark; the lamps come on again with the
  // next change of signal.
  EXPECT_EQ(sig.handler->mCurrentSignal, Aspect::Red);
  for (rh::GameObject* o : {sig.red, sig.green, sig.redHalo, sig.greenHalo}) EXPECT_FALSE(o->activeSelf()) << o->name();
  for (rh::BoxCollider* c : {sig.alert, sig.passed, sig.clear}) EXPECT_TRUE(c->enabled()) << c->name();
}

}  // namespace
