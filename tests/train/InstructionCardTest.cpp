// The tutorial's card on the level's own interface: each lesson's text, the
// hand's picture, anchors and motion, and which cards can be left with OK.
#include "train/InstructionHandler.h"

#include <gtest/gtest.h>

#include <string>

#include "content/ui/UiLayout.h"
#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

using Ins = e_INSTRUCTION_STATE;
using State = eGAME_STATE;

// Builds the HUD from its layout with the real card on it. A test sets the globals that choose the
// lesson, calls present() and reads the result from the objects by name.
class InstructionCardTest : public ::testing::Test {
 protected:
  InstructionCardTest() {
    rh::TweenSystem::install(world);
    rh::UiSystem::install(world);
    std::string error;
    const bool built = UiLayout::build(
        world, nullptr, UiLayout::path("hud"),
        [](rh::GameObject& e, const std::string& b, const rh::DataReader&) {
          // The layout names a behaviour for some elements; only the card's is attached, so the
          // rest of the HUD stays passive.
          if (b == "instructions") e.addComponent<InstructionHandler>();
        },
        error);
    EXPECT_TRUE(built) << error;
    // The handler exists only once the layout is built, so it is fetched after that. The world
    // owns it.
    card = InstructionHandler::Instance();
    world.tick(0.02f);
    // Ordinary play is the default because the state changes the card: the brake card has no OK
    // button here but gets one in the Instruction state.
    GlobalVariables::mGameState = State::GamePlay;
    GlobalVariables::mInsSubState = Ins::CameraFreeHandMode;
    GlobalVariables::mInsTrigger = e_INSTRUCTION_TRIGGER::NoTrigger;
  }
  ~InstructionCardTest() override {
    // The lesson's globals outlive the fixture, so they are put back for the next test.
    GlobalVariables::mGameState = State::InitialDelay;
    GlobalVariables::mInsState = Ins::NoInstruction;
    GlobalVariables::mInsSubState = Ins::CameraFreeHandMode;
    GlobalVariables::mInsTrigger = e_INSTRUCTION_TRIGGER::NoTrigger;
  }

  void present(Ins state) {
    // ChangeInstructionState takes no argument and reads the global, so the state has to be set
    // first.
    GlobalVariables::mInsState = state;
    card->ChangeInstructionState();
  }
  void run(float seconds) {
    // Adds up float steps, so the count can come out a frame over the exact quotient; checks on
    // moving things need some tolerance.
    for (float t = 0; t < seconds; t += 0.02f) world.tick(0.02f);
  }
  bool shown(const char* name) const {
    const rh::GameObject* o = world.find(name);
    // An object that is missing counts as not shown, as does one under a hidden parent.
    return o && o->activeInHierarchy();
  }
  std::string text() const { return world.find("InstructionText")->getComponent<rh::Text>()->text; }
  rh::GameObject& hand() const { return *world.find("InsHand"); }
  std::string handSprite() const { return hand().getComponent<rh::Image>()->sprite; }
  const rh::RectTransform& handRect() const { return *hand().getComponent<rh::RectTransform>(); }

  rh::World world;
  InstructionHandler* card = nullptr;
};

TEST_F(InstructionCardTest, EachCardShowsItsTextItsHandAndOkOnlyWhereOkEndsIt) {
  struct Case {
    Ins card;
    const char* text;
    const char* sprite;
    rh::Vec2 anchor;
    bool ok;
  };
  // All rows go through the same card one after another, so each must replace what the row before
  // it set: Reverse, for instance, has to swap the HandPoint left by SpeedLimit for HandPress.
  const Case cases[] = {
      {Ins::Accelration, "Drag this slider up to accelerate the train.", "HandPoint", {1, 0}, false},
      {Ins::Break, "Touch and hold this button to stop the train.", "HandPress", {0, 0}, false},
      {Ins::CameraButton, "Tap this icon to change the Camera View.\n Touch and drag to change the angle.", "HandPoint",
       {1, 1}, false},
      {Ins::Horn, "Use this to blow the Horn at\nthe crossing and  earn 250 Coins.", "HandPoint", {0, 0}, true},
      {Ins::Speed, "Monitor the speed of the train and stay\nwithin the speed limit.", "HandPoint", {0.5f, 1}, true},
      {Ins::XpPoints, "You can check distance Traveled here.", "HandPoint", {0, 1}, true},
      {Ins::TimeForLevels, "Reach the Station in time and get Coins.", "HandPoint", {0, 1}, true},
      {Ins::SpeedLimit, "Watch out for the speed limit and drive \n responsibly.", "HandPoint", {0.5f, 1}, true},
      {Ins::Reverse, "Use this button to Forward/Reverse", "HandPress", {0, 0}, true},
  };
  for (const Case& c : cases) {
    present(c.card);
    const std::string name(enumName(c.card));
    EXPECT_EQ(text(), c.text) << name;
    EXPECT_EQ(handSprite(), c.sprite) << name;
    // Both anchors are the same point, so the hand is pinned there and not stretched.
    EXPECT_EQ(handRect().anchorMin, c.anchor) << name;
    EXPECT_EQ(handRect().anchorMax, c.anchor) << name;
    EXPECT_TRUE(shown("InsBG") && shown("InsOverlay")) << name;
    EXPECT_EQ(shown("InsOkButton"), c.ok) << name;
  }
  // The hand stands where the card's position says, under the card's anchors.
  present(Ins::Horn);
  EXPECT_EQ(handRect().anchoredPosition3D(), card->HornPos);
}

TEST_F(InstructionCardTest, TheSignalCardKeepsTheHandsPictureAndParksIt) {
  // The brake card goes first because its HandPress differs from the picture most cards use;
  // seeing it again below shows that the signal card left the picture alone.
  present(Ins::Break);
  present(Ins::Signals);
  EXPECT_EQ(text(), "Watch out signals carefully and apply break to \n avoid crashing with other trains");
  EXPECT_EQ(handSprite(), "HandPress");
  EXPECT_EQ(handRect().anchoredPosition3D(), card->NoInstructionPos);
  EXPECT_TRUE(shown("InsOkButton"));
}

TEST_F(InstructionCardTest, TextsFollowTheLessonsStep) {
  // The same card gives another text depending on the sub-state, or for the speed limit on the
  // trigger, so these globals are set before each present().
  GlobalVariables::mInsSubState = Ins::CameraDriverMode;
  present(Ins::CameraButton);
  EXPECT_EQ(text(), "Tap again to change the camera view.");
  GlobalVariables::mInsTrigger = e_INSTRUCTION_TRIGGER::SpeedTrigger;
  present(Ins::SpeedLimit);
  EXPECT_EQ(text(), "Keep an eye on the speed always!");
  GlobalVariables::mInsSubState = Ins::ChangeDirection_Left;
  present(Ins::ChangeDirection);
  EXPECT_EQ(text(), "Swipe Left to direct train to left direction");
  GlobalVariables::mInsSubState = Ins::ChangeDirection_Right;
  present(Ins::ChangeDirection);
  EXPECT_EQ(text(), "Swipe Right to direct train to Right direction");
}

TEST_F(InstructionCardTest, ABrakeCardThatHoldsTheGameIsLeftWithOk) {
  GlobalVariables::mGameState = State::Instruction;
  present(Ins::Break);
  EXPECT_TRUE(shown("InsOkButton"));
}

TEST_F(InstructionCardTest, NoInstructionHidesTheCardAndParksTheHand) {
  // Shows a card first, so that there is a text, a hand position and a pulse to clear away.
  present(Ins::Horn);
  present(Ins::NoInstruction);
  EXPECT_EQ(text(), "");
  for (const char* name : {"InsBG", "InsOverlay", "InsOkButton"}) EXPECT_FALSE(shown(name)) << name;
  EXPECT_EQ(handRect().anchoredPosition3D(), card->NoInstructionPos);
  // A tween left running would go on changing the parked hand.
  EXPECT_FALSE(rh::TweenSystem::of(world)->hasTween(hand()));
}

TEST_F(InstructionCardTest, PulsesRunWhileTheGameIsFrozenAndRestartFromNormalSize) {
  world.setTimeScale(0);
  present(Ins::Horn);
  run(0.4f);
  const float pulsed = hand().transform().localScale().x;
  // After 0.4 s the delay is over and the hand has begun to shrink; 0.8 is the smallest size the
  // pulse may reach, with a little room for rounding.
  EXPECT_LT(pulsed, 0.95f) << "the pulse runs on real time";
  EXPECT_GE(pulsed, 0.8f - 1e-4f);
  present(Ins::Horn);
  EXPECT_FLOAT_EQ(hand().transform().localScale().x, 1) << "presented again, the hand starts from its normal size";
  // 0.2 s is still within the delay, so a size of exactly 1 shows that the wait began anew and the
  // old pulse is gone.
  run(0.2f);
  EXPECT_FLOAT_EQ(hand().transform().localScale().x, 1) << "and waits out the pulse's delay again";
}

TEST_F(InstructionCardTest, TheDirectionCardSwipesTheWayTheSwitchTurnsAlsoWhileFrozen) {
  world.setTimeScale(0);
  const float width = handRect().size().x;
  for (Ins side : {Ins::ChangeDirection_Left, Ins::ChangeDirection_Right}) {
    GlobalVariables::mInsSubState = side;
    present(Ins::ChangeDirection);
    EXPECT_EQ(handRect().anchorMin, rh::Vec2(0.5f, 0));
    const float from = handRect().anchoredPosition().x;
    EXPECT_EQ(from, card->ChangeDirectionPos.x);
    // A left swipe ends at x = 0 and a right swipe at twice the hand's width, both from the same
    // starting point.
    const float to = side == Ins::ChangeDirection_Left ? 0.f : 2 * width;
    EXPECT_EQ(card->movePos.x, to);
    // Half the way in half a second means an even sweep lasting one second, on real time since the
    // time scale is 0.
    run(0.5f);
    const float x = handRect().anchoredPosition().x;
    EXPECT_NEAR(x, (from + to) / 2, 3.f) << "half way after half a second";
    EXPECT_FLOAT_EQ(handRect().anchoredPosition().y, card->ChangeDirectionPos.y);
  }
}

TEST_F(InstructionCardTest, TheAcceleratorCardDragsTheHandDownTheLever) {
  present(Ins::Accelration);
  const float from = handRect().anchoredPosition().y;
  // Stops the clock in the middle of the drag: the hand is more than 50 units down but has not
  // reached the end of its travel, so the freeze below catches it moving.
  run(0.4f + 0.5f + 0.05f);
  const float y = handRect().anchoredPosition().y;
  EXPECT_LT(y, from - 50);
  EXPECT_GT(y, card->fDiffInMovementYDirection);
  // Unlike the pulse and the swipe, this motion stops with the time scale, so another 0.3 s must
  // leave the hand where it was.
  world.setTimeScale(0);
  run(0.3f);
  EXPECT_FLOAT_EQ(handRect().anchoredPosition().y, y) << "this hint keeps to the game's time";
}

}  // namespace
