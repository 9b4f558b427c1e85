// Switches: the direction slider throws the level's switches in list order,
// only towards the side on offer and only while the offer is open; a thrown
// switch swaps which branch's rail colliders are on; the route indicator
// shows and blinks the side of its volume.
#include <gtest/gtest.h>

#include <memory>

#include "platform/assets/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "play/LevelManager.h"
#include "support/LevelTestScene.h"
#include "train/TrackChangeHandler.h"
#include "train/TrackChangerIndicator.h"
#include "train/TrainDirectionChangeController.h"
#include "train/TriggerPropertiesForTrain.h"

namespace {

using testing_support::LevelTestScene;
using Dir = eDIRECTION_TO_CHANGE;

// A switch whose branches have `current` and `fresh` rail pieces, each with a
// collider, and an on-track indicator as its first child.
TrackChangeHandler& makeSwitch(rh::World& w, const std::string& name, int current = 2, int fresh = 2) {
  rh::GameObject& sw = w.createObject(name);
  // Made before the branches so that it is children().front(); the test of a thrown switch reads
  // the indicator by that position.
  w.createObject("PointIndicator", &sw.transform());
  auto& handler = sw.addComponent<TrackChangeHandler>();
  // Each tuple carries the address of the handler's field, so one loop body builds both branches
  // and links each to its own side. No collider is switched off here; closing the new branch at
  // the start is left to the handler.
  for (const auto& [branchName, count, field] :
       {std::tuple{"CurrentTrack", current, &handler._CurrentTrack}, std::tuple{"NewTrack", fresh, &handler._NewTrack}}) {
    rh::GameObject& branch = w.createObject(branchName, &sw.transform());
    for (int i = 0; i < count; ++i) w.createObject("Rail", &branch.transform()).addComponent<rh::BoxCollider>();
    w.createObject("Sleepers", &branch.transform());  // no collider: skipped
    *field = &branch;
  }
  return handler;
}

// A branch is open when all colliders on its direct children are enabled; one disabled rail is
// enough to make it closed. Children without a collider do not count, and a branch with none at
// all reads as open. The branch field must be set, since it is dereferenced.
bool branchOpen(const TrackChangeHandler& sw, bool fresh) {
  const rh::GameObject& branch = *(fresh ? sw._NewTrack : sw._CurrentTrack).get();
  bool open = true;
  for (rh::Transform* c : branch.transform().children())
    if (auto* collider = c->gameObject().getComponent<rh::Collider>()) open = open && collider->enabled();
  return open;
}
// This and normal() are not opposites. With both branches open, or both closed, neither is true,
// so the tests name the state they expect instead of negating the other.
bool thrown(const TrackChangeHandler& sw) { return branchOpen(sw, true) && !branchOpen(sw, false); }
bool normal(const TrackChangeHandler& sw) { return !branchOpen(sw, true) && branchOpen(sw, false); }

// Two switches stand in the LevelManager's list in the order first, second. The director's
// mi_DirectionChangeArrayVal counts the requests made and so picks the entry: at 0 the next
// request throws first, at 1 second.
class TrackSwitches : public ::testing::Test {
 protected:
  TrackSwitches() {
    level.startDriving();
    first = &makeSwitch(level.world, "Switch1", 3, 1);  // branches of different lengths
    second = &makeSwitch(level.world, "Switch2");
    auto& manager = level.world.createObject("LevelManager").addComponent<LevelManager>();
    manager._scrTrackChange = {TrackInfo{first, {}}, TrackInfo{second, {}}};
    // One frame lets the components start before a test looks at them; the switches are expected
    // to be normal from here on.
    level.frame();
  }
  // Negative values ask for left and positive ones for right. The frame gives the level a tick to
  // act before the caller checks anything.
  void slide(float v) {
    level.directionSlider().setValue(v);
    level.frame();
  }
  GamePlayManager& director() { return level.director(); }

  LevelTestScene level;
  TrackChangeHandler* first = nullptr;
  TrackChangeHandler* second = nullptr;
};

TEST_F(TrackSwitches, StartNormalAndAreThrownOnlyTowardsTheSideOnOffer) {
  EXPECT_TRUE(normal(*first));
  EXPECT_TRUE(normal(*second));
  slide(0.8f);  // nothing on offer yet
  EXPECT_TRUE(normal(*first));
  // The slider goes back to the middle before the offer opens, so the value left from the earlier
  // move cannot count as a request.
  slide(0);
  director().ResetDirectionChangeValue(Dir::Left);
  for (float wrong : {0.8f, 0.1f, -0.1f}) {  // the wrong way, and not past 0.1 either way
    slide(wrong);
    EXPECT_TRUE(normal(*first)) << wrong;
    EXPECT_EQ(director().mDirectionToChange, Dir::Left);
  }
  // Past -0.1 on the offered side, this one move throws the switch, hides its indicator, closes
  // the offer and raises the count from 0 to 1.
  slide(-0.5f);
  EXPECT_TRUE(thrown(*first));
  EXPECT_FALSE(first->transform().children().front()->gameObject().activeSelf()) << "its indicator goes";
  EXPECT_EQ(director().mDirectionToChange, Dir::None);
  EXPECT_EQ(director().mi_DirectionChangeArrayVal, 1);
  level.frame(10);  // held over: the offer is closed
  EXPECT_EQ(director().mi_DirectionChangeArrayVal, 1);
  EXPECT_TRUE(normal(*second));
}

TEST_F(TrackSwitches, ASwitchPassedWithoutARequestIsThrownByTheNextOne) {
  director().ResetDirectionChangeValue(Dir::Right);
  director().ResetDirectionChangeValue(Dir::None);  // its close volume: passed without a request
  EXPECT_EQ(director().mi_DirectionChangeArrayVal, 0);
  // The count is still 0 because a missed offer does not advance it, so this request picks entry
  // 0, the first switch, although the train is at the second.
  director().ResetDirectionChangeValue(Dir::Right);  // the second switch's offer
  slide(1);
  EXPECT_TRUE(thrown(*first)) << "the n-th request throws the n-th switch of the list";
  EXPECT_TRUE(normal(*second));
}

TEST_F(TrackSwitches, RequestsPastTheEndOfTheListThrowNothingButStillCount) {
  for (int i = 0; i < 3; ++i) {
    // Each round starts from the middle so that the request comes from a new move. The rounds use
    // entries 0, 1 and 2; the list has two, so the third finds no switch but still closes its
    // offer and brings the count to 3.
    slide(0);
    director().ResetDirectionChangeValue(Dir::Right);
    slide(1);
  }
  EXPECT_TRUE(thrown(*first));
  EXPECT_TRUE(thrown(*second));
  EXPECT_EQ(director().mi_DirectionChangeArrayVal, 3);
  EXPECT_EQ(director().mDirectionToChange, Dir::None);
  first->OnResetChangeTrack();
  EXPECT_TRUE(normal(*first));
}

TEST_F(TrackSwitches, ASwitchWithABranchMissingIsLeftAlone) {
  TrackChangeHandler& broken = makeSwitch(level.world, "Broken");
  // With one side gone the click must not close the other, or no branch would be left open. Only
  // the current branch can be asked about, as branchOpen would dereference the empty field.
  broken._NewTrack = {};
  broken.OnChangeTrackClick();
  EXPECT_TRUE(branchOpen(broken, false));
}

TEST(TrackSwitchSlider, LettingGoReturnsItToTheMiddle) {
  LevelTestScene level;
  rh::Slider& slider = level.directionSlider();
  // The controller sits on the slider's own object, and the frame lets it start before the slider
  // is moved and released.
  slider.gameObject().addComponent<TrainDirectionChangeController>();
  level.frame();
  slider.setValue(-0.7f);
  slider.notifyReleased();
  EXPECT_EQ(slider.value(), 0.f);
}

// The route indicator on an offer volume, with a lamp for each way.
struct Indicator {
  // Passing None for offered means the volume has no fake direction; any other value sets the flag
  // as well as the field. All three lamps start red at x = 0.5, which the tests use to tell a
  // moved lamp from an untouched one.
  explicit Indicator(rh::World& w, eTRIGGER_STATE kind, Dir shown, Dir offered = Dir::None) {
    rh::GameObject& volume = w.createObject("Offer");
    record = &volume.addComponent<TriggerPropertiesForTrain>();
    record->mTriggerState = kind;
    record->mDirection = shown;
    record->mb_IsFakeDirectionAvalaiable = offered != Dir::None;
    record->mFakeDirection = offered;
    indicator = &volume.addComponent<TrackChangerIndicator>();
    auto mesh = std::make_shared<const rh::MeshData>(rh::mesh::box({1, 1, 1}));
    for (size_t i = 0; i < 3; ++i) {
      rh::GameObject& lamp = w.createObject("Lamp", &volume.transform());
      lamp.transform().setLocalPosition({0.5f, 2, static_cast<float>(i)});
      lamp.addComponent<rh::MeshRenderer>(mesh, red);
      indicator->_PathIndicator[i] = &lamp;
      indicator->_RedMaterial[i] = red;
      indicator->_GreenMaterial[i] = green;
    }
  }
  const rh::MeshRenderer& lamp(size_t i) const { return *indicator->_PathIndicator[i]->getComponent<rh::MeshRenderer>(); }
  // Members with initialisers are built before the constructor's body runs, so both materials
  // exist when the loop hands them to the lamps. All lamps share them, which lets a test compare
  // pointers.
  rh::MaterialPtr red = std::make_shared<rh::Material>("Red"), green = std::make_shared<rh::Material>("Green");
  TriggerPropertiesForTrain* record = nullptr;
  TrackChangerIndicator* indicator = nullptr;
};

TEST(RouteIndicator, ShowsItsSideGreenAndBlinksItEveryHalfSecond) {
  LevelTestScene level;
  // The volume offers left, but the indicator shows the switch's own side.
  Indicator ind(level.world, eTRIGGER_STATE::DirectionChangeEnable, Dir::Right, Dir::Left);
  level.frame();
  EXPECT_EQ(ind.lamp(0).sharedMaterial->name, "Red");
  EXPECT_EQ(ind.lamp(1).sharedMaterial->name, "Red");
  // For Right the lit lamp is index 2. It alone moves, from x = 0.5 to -0.2, and its material must
  // be separate from the shared green, or blinking would recolour that one too.
  const rh::MeshRenderer& lit = ind.lamp(2);
  EXPECT_EQ(lit.sharedMaterial->name, "Green");
  EXPECT_NE(lit.sharedMaterial, ind.green) << "a copy of its own, to blink";
  EXPECT_FLOAT_EQ(lit.transform().localPosition().x, -0.2f);
  EXPECT_FLOAT_EQ(ind.lamp(1).transform().localPosition().x, 0.5f);
  std::vector<int> tags;
  for (int i = 0; i < 4; ++i) {
    level.run(0.5f);
    tags.push_back(ind.indicator->colorTag);
  }
  EXPECT_EQ(tags, (std::vector<int>{1, 0, 1, 0}));
  // The fifth half second brings colorTag to 1 again, which goes with _color2. Hiding the volume
  // at this point therefore has a colour to put back.
  level.run(0.5f);
  EXPECT_EQ(lit.sharedMaterial->color, ind.indicator->_color2);
  ind.record->gameObject().setActive(false);
  EXPECT_EQ(lit.sharedMaterial->color, ind.indicator->_color1) << "hidden, it is left in its first colour";
}

TEST(RouteIndicator, OnAnotherKindOfVolumeAllLampsStayRedAndNothingBlinks) {
  LevelTestScene level;
  Indicator ind(level.world, eTRIGGER_STATE::DirectionChangeDisable, Dir::Left);
  level.run(2);
  // Comparing the pointers and not the names also shows that no lamp was given a copy.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ind.lamp(i).sharedMaterial, ind.red) << i;
  EXPECT_EQ(ind.indicator->colorTag, 0);
}

}  // namespace
