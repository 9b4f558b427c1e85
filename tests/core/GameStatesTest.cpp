// The menu state registry.
#include <gtest/gtest.h>

#include "core/GameStates.h"
#include "platform/engine/World.h"

namespace {

// Starts every test from an empty registry and puts the program's back after.
class Registry : public testing::Test {
 protected:
  // The saved copies below are member initialisers, so they are taken when the fixture is
  // constructed, before this method clears anything. Saving after the clear would make TearDown
  // put back an empty registry.
  void SetUp() override {
    GameStates::States.clear();
    GameStates::currentState = GameStates::previousState = GAME_STATE::MAIN_MENU;
    GameStates::_currentState = CurrentState();
  }
  void TearDown() override {
    GameStates::States = states_;
    GameStates::currentState = current_;
    GameStates::previousState = previous_;
    GameStates::_currentState = handler_;
  }

 private:
  std::unordered_map<GAME_STATE, CurrentState> states_ = GameStates::States;
  GAME_STATE current_ = GameStates::currentState;
  GAME_STATE previous_ = GameStates::previousState;
  CurrentState handler_ = GameStates::_currentState;
};

TEST_F(Registry, TheFirstHandlerOfAStateStaysAndSwitchingSelectsWithoutCalling) {
  int first = 0, second = 0;
  GameStates::RegisterStates(GAME_STATE::MAIN_MENU, CurrentState([&] { ++first; }));
  // A second registration for the same state is dropped, not swapped in: the map still holds one
  // entry and the later call raises first, not second.
  GameStates::RegisterStates(GAME_STATE::MAIN_MENU, CurrentState([&] { ++second; }));
  EXPECT_EQ(GameStates::States.size(), 1u);

  GameStates::SetCurrentStateTO(GAME_STATE::MAIN_MENU);
  EXPECT_EQ(first, 0);  // selected, not called
  ASSERT_TRUE(GameStates::_currentState);
  GameStates::_currentState();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(Registry, AStateWithoutAHandlerStillSwitches) {
  GameStates::RegisterStates(GAME_STATE::MAIN_MENU, CurrentState([] {}));
  GameStates::SetCurrentStateTO(GAME_STATE::MAIN_MENU);
  ASSERT_TRUE(GameStates::_currentState);

  // LEVEL_FAIL was never registered, so the switch must empty the selected handler. Keeping the
  // MAIN_MENU one would make the next check fail, and its action would run in the wrong state.
  GameStates::SetCurrentStateTO(GAME_STATE::LEVEL_FAIL);
  EXPECT_FALSE(GameStates::_currentState);
  EXPECT_EQ(GameStates::currentState, GAME_STATE::LEVEL_FAIL);
  EXPECT_EQ(GameStates::previousState, GAME_STATE::MAIN_MENU);
  GameStates::_currentState();  // calling no handler is harmless
}

// Both fields start at MAIN_MENU. The first switch makes previous MAIN_MENU and current
// SETTINGS_PAGE; the second moves SETTINGS_PAGE into previous, so only one step of history is
// kept.
TEST_F(Registry, TwoSwitchesInARowRememberTheFirstAsPrevious) {
  GameStates::SetCurrentStateTO(GAME_STATE::SETTINGS_PAGE);
  GameStates::SetCurrentStateTO(GAME_STATE::TRAIN_SELECTION);
  EXPECT_EQ(GameStates::previousState, GAME_STATE::SETTINGS_PAGE);
  EXPECT_EQ(GameStates::currentState, GAME_STATE::TRAIN_SELECTION);
}

class Counter : public rh::Component {
  RH_COMPONENT(Counter)
 public:
  int calls = 0;
  void Handle() { ++calls; }
};

TEST_F(Registry, AHandlerOfADestroyedComponentDoesNothing) {
  rh::World world;
  Counter& counter = world.createObject("Page").addComponent<Counter>();
  GameStates::RegisterStates(GAME_STATE::PAUSE_PAGE, CurrentState::Of(counter, &Counter::Handle));
  GameStates::SetCurrentStateTO(GAME_STATE::PAUSE_PAGE);
  GameStates::_currentState();
  // The count is read before the destroy because the reference dangles once the component is
  // freed; after that, the test can only show that the call returns.
  EXPECT_EQ(counter.calls, 1);
  world.destroy(counter.gameObject());
  world.tick(0.016f);
  GameStates::_currentState();  // the component is freed: no call, no crash
}

}  // namespace
