/*
 * Turns pointer presses into a held flag: the sound starts on the press and stops on the release,
 * while onUpdate reports to the director on the frames between.
 */
#include "train/HornCheckScript.h"

#include "audio/SoundController.h"
#include "play/GamePlayManager.h"

void HornCheckScript::onPointerDown(const rh::PointerEvent&) {
  isHornClick = true;
  if (SoundController* s = SoundController::Instance()) s->StartHorn();
}

void HornCheckScript::onPointerUp(const rh::PointerEvent&) {
  isHornClick = false;
  if (SoundController* s = SoundController::Instance()) s->StopHorn();
}

void HornCheckScript::onUpdate() {
  if (!isHornClick) return;
  if (GamePlayManager* director = GamePlayManager::Instance()) director->OnHornClick();
}
