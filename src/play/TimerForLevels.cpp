/*
 * Adds up frame time while the game state is GamePlay and writes the sum, as minutes and seconds,
 * to the label if there is one.
 */
#include "play/TimerForLevels.h"

#include <cmath>
#include <cstdio>

#include "core/GlobalVariables.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"

std::string TimerForLevels::Format(float elapsed, int* minutes, int* seconds) {
  // At 61.2 s this gives 1 minute, and the remaining 1.2 rounds up to 2: "Time - 01 : 02".
  const int m = static_cast<int>(std::floor(elapsed / 60.f));
  const int s = static_cast<int>(std::ceil(std::fmod(elapsed, 60.f)));
  if (minutes) *minutes = m;
  if (seconds) *seconds = s;
  char text[32];
  std::snprintf(text, sizeof text, "Time - %02d : %02d", m, s);
  return text;
}

void TimerForLevels::onUpdate() {
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
  mf_TimerVal += world().time().deltaTime;
  const std::string text = Format(mf_TimerVal, &min, &sec);
  if (rh::Text* label = _text.get()) label->text = text;
}

void TimerForLevels::onCloned(const rh::CloneMap& map) { _text = map.map(_text); }
