/*
 * Registers handlers and, on a switch, saves the old state before overwriting it, then copies the
 * new handler out.
 */
#include "core/GameStates.h"

void GameStates::RegisterStates(GAME_STATE enum_states, CurrentState deleg_State) {
  States.try_emplace(enum_states, std::move(deleg_State));
}

void GameStates::SetCurrentStateTO(GAME_STATE state) {
  previousState = currentState;
  currentState = state;
  auto it = States.find(state);
  _currentState = it == States.end() ? CurrentState() : it->second;
}
