#pragma once
// The menu state registry: one handler per menu state, and the current and
// previous state. Switching selects the state's handler; it does not call it.
#include <functional>
#include <unordered_map>
#include <utility>

#include "core/Enumerations.h"
#include "platform/engine/Handle.h"

// A handler: a method of one component, taking and returning nothing. It does
// nothing once its component is gone.
class CurrentState {
 public:
  CurrentState() = default;
  explicit CurrentState(std::function<void()> fn) : fn_(std::move(fn)) {}
  template <class T>
  static CurrentState Of(T& component, void (T::*method)()) {
    return CurrentState([ref = rh::Ref<T>(&component), method] {
      if (T* t = ref.get()) (t->*method)();
    });
  }

  void operator()() const {
    if (fn_) fn_();
  }
  explicit operator bool() const { return static_cast<bool>(fn_); }

 private:
  std::function<void()> fn_;
};

class GameStates {
 public:
  GameStates() = delete;

  static inline GAME_STATE currentState = GAME_STATE::MAIN_MENU;
  static inline GAME_STATE previousState = GAME_STATE::MAIN_MENU;
  static inline CurrentState _currentState;
  static inline std::unordered_map<GAME_STATE, CurrentState> States;

  // Adds the handler unless the state has one already (the first one stays).
  static void RegisterStates(GAME_STATE enum_states, CurrentState deleg_State);
  // Remembers the state left, enters `state` and selects its handler (none
  // when nothing is registered for it).
  static void SetCurrentStateTO(GAME_STATE state);
};
