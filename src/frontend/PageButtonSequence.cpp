/*
 * Plays the click sound, waits, then hands the name to the page's own OnClickComplete.
 */
#include "frontend/PageButtonSequence.h"

#include "audio/SoundController.h"
#include "frontend/UIHandler.h"

void PageButtonSequence::OnClick(const std::string& _click) { startSequence(ieOnClick(_click)); }

// The name is taken by value because the sequence outlives the caller's string.
rh::Sequence PageButtonSequence::ieOnClick(std::string _click) {
  if (SoundController* sound = SoundController::Instance()) sound->OnButtonClick();
  co_await rh::waitSeconds(clickPause());
  OnClickComplete(_click);
}

float PageButtonSequence::clickPause() const {
  const UIHandler* pages = UIHandler::Instance();
  return pages ? pages->navigationTime : 0.f;
}
