/*
 * Counts the level's time down frame by frame, shows it on the Text of its own object and fails
 * the level when it drops below zero. Near the end the label blinks between two colours.
 */
#include "play/GameTimerHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"
#include "play/GamePlayManager.h"

namespace {
constexpr float kBlinkFrom = 5.f;
}

GameTimerHandler* GameTimerHandler::Instance() { return rh::InstanceOf<GameTimerHandler>::get(); }

// Rounds up, so 59.2 shows as 01:00 and 00:00 appears only once no time is left.
std::string GameTimerHandler::Format(float seconds, int* minutes, int* seconds_) {
  // A countdown left below 0 by the failing frame reads as the 0 it stands for.
  const int whole = std::max(0, static_cast<int>(std::ceil(seconds)));
  const int m = whole / 60, s = whole % 60;
  if (minutes) *minutes = m;
  if (seconds_) *seconds_ = s;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", m, s);
  return text;
}

void GameTimerHandler::onStart() { ShowTime(); }

// Sets the time and label at once but leaves isTimmerUpdate alone, so a stopped countdown stays
// stopped.
void GameTimerHandler::UpdateTime(float timeToChange) {
  mf_LevelCompleteTimer = timeToChange;
  ShowTime();
}

void GameTimerHandler::onUpdate() {
  if (!isTimmerUpdate) return;
  const float dt = world().time().deltaTime;
  mf_LevelCompleteTimer -= dt;
  if (mf_LevelCompleteTimer < 0) {
    // OnLevelFailed expects this state to be set already. Clearing isTimmerUpdate afterwards keeps
    // later frames from failing the level again.
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    if (GamePlayManager* director = GamePlayManager::Instance()) director->OnLevelFailed();
    isTimmerUpdate = false;
  }
  isColorChange = mf_LevelCompleteTimer <= kBlinkFrom;
  if (!isColorChange) {
    SetColor(BaseColor);
  } else {
    _fColorChnageTimeCu += dt;
    if (_fColorChnageTimeCu >= _fColorChnageTime) {
      // colorVal flips at each change, so the first one shows AlertColor when it starts at 0.
      SetColor(colorVal == 0 ? AlertColor : BaseColor);
      _fColorChnageTimeCu = 0;
      colorVal = 1 - colorVal;
    }
  }
  ShowTime();
}

void GameTimerHandler::ShowTime() {
  const std::string text = Format(mf_LevelCompleteTimer, &min, &sec);
  if (auto* label = gameObject().getComponent<rh::Text>()) label->text = text;
}

void GameTimerHandler::SetColor(const rh::Color& c) {
  if (auto* label = gameObject().getComponent<rh::Text>()) label->setColor(c);
}
