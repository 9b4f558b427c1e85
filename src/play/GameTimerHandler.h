#pragma once
// The level's countdown, on the HUD's time label. For now it holds the time
// the level allows and whether the countdown is running (driving has begun and
// the train is not standing at a station); it does not count down yet.
#include "platform/engine/Component.h"

class GameTimerHandler : public rh::Component {
  RH_COMPONENT(GameTimerHandler)
 public:
  static GameTimerHandler* Instance();

  // Remaining seconds.
  float mf_LevelCompleteTimer = 0;
  bool isTimmerUpdate = false;

  void UpdateTime(float timeToChange) { mf_LevelCompleteTimer = timeToChange; }
};
