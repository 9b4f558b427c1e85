#pragma once
// The level's countdown, on the HUD's time label ("mm:ss", rounded up to the
// whole second). It runs only while the director lets it (driving, not
// standing at a station), in scaled time, so a paused game loses nothing. In
// the last five seconds the label blinks between its two colours, once a
// second, starting with the alert colour; at 0 the level fails.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class GameTimerHandler : public rh::Component {
  RH_COMPONENT(GameTimerHandler)
 public:
  static GameTimerHandler* Instance();

  // Remaining seconds: the scene's value until the level sets its own.
  float mf_LevelCompleteTimer = 0;
  // Written by the director: true while driving, false at a station stop.
  bool isTimmerUpdate = false;
  // The remaining time is 5 s or less.
  bool isColorChange = false;
  // Blink phase: 0 shows the alert colour next, 1 the base colour.
  int colorVal = 0;
  float _fColorChnageTime = 1.0f;
  // Starts full, so the first blink step comes at once.
  float _fColorChnageTimeCu = 1.0f;
  rh::Color BaseColor{1, 1, 1, 1};
  rh::Color AlertColor{1, 0.2f, 0.15f, 1};
  int min = 0;
  int sec = 0;

  void onStart() override;
  void onUpdate() override;

  void UpdateTime(float timeToChange);
  // "mm:ss" of a remaining time, rounded up to the whole second.
  static std::string Format(float seconds, int* minutes = nullptr, int* seconds_ = nullptr);

 private:
  void ShowTime();
  void SetColor(const rh::Color& c);
};
