/*
 * Turns presses on the two buttons into changes of the director's brake flag, accelerator slider
 * and speed difference, and of LevelEnabler's direction. A press goes to Brake or Reverse by
 * isReverse, and a release drops the brake flag. The exception is the timed brake after a return
 * to forward, which pickup ends through a delayed call by name.
 */
#include "train/TrainBreakScript.h"

#include <string>

#include "audio/SoundController.h"
#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "play/GameTimerHandler.h"
#include "play/GamePlayManager.h"
#include "play/LevelEnabler.h"

namespace {

constexpr float kForwardBrakeSeconds = 0.5f;

void zeroAccelerator(GamePlayManager& director) {
  if (rh::Slider* s = director._gAccelSlider.get()) s->setValue(0);
}

void brakeSound() {
  if (SoundController* s = SoundController::Instance()) s->PlayBreakSound();
}

}  // namespace

void TrainBreakScript::registerMethods(rh::Methods<TrainBreakScript>& m) { m.add("pickup", &TrainBreakScript::pickup); }

void TrainBreakScript::onStart() {
  waitForbreak = false;
  // The direction is static, so it outlives a scene; each button's start puts it back to forward.
  LevelEnabler::TrainDirection = 1;
  if (isReverse) ShowSprite(1);
}

void TrainBreakScript::onCloned(const rh::CloneMap& map) { reverseIndication = map.map(reverseIndication); }

void TrainBreakScript::onPointerDown(const rh::PointerEvent&) {
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
  if (isReverse)
    Reverse();
  else
    Brake();
}

void TrainBreakScript::onPointerUp(const rh::PointerEvent&) {
  GamePlayManager* director = GamePlayManager::Instance();
  // While the timed brake runs, lifting the finger from either button must not end it; pickup
  // clears the flag instead.
  if (!waitForbreak && director) director->mb_IsBreak = false;
  if (SoundController* s = SoundController::Instance()) s->StopBreakSound();
}

void TrainBreakScript::Brake() {
  GamePlayManager* director = GamePlayManager::Instance();
  if (!director) return;
  if (director->IsInstructionAvlaiable) {
    // Only the brake lesson lets the brake work; it moves on to the horn.
    if (GlobalVariables::mInsState != e_INSTRUCTION_STATE::Break) return;
    // The lesson step has moved on after this, so a second press during the instructions returns
    // above without braking.
    director->ChangeInstructionState(e_INSTRUCTION_STATE::Horn);
    director->f_DiffInSpeed = 0;
  } else {
    director->f_DiffInSpeed = -1.0f;
  }
  zeroAccelerator(*director);
  director->mb_IsBreak = true;
  brakeSound();
}

void TrainBreakScript::Reverse() {
  GameTimerHandler* timer = GameTimerHandler::Instance();
  // Direction changes are taken only while the game timer is running.
  if (!timer || !timer->isTimmerUpdate) {
    rh::Log::info("reverse dont work");
    return;
  }
  GamePlayManager* director = GamePlayManager::Instance();
  LevelEnabler::ReverseDone = false;
  // Flips between 1 and -1, so the new value below tells which way the train has just turned.
  LevelEnabler::TrainDirection = -LevelEnabler::TrainDirection;
  rh::GameObject* marker = reverseIndication.get();
  if (LevelEnabler::TrainDirection == -1) {
    if (director) {
      zeroAccelerator(*director);
      // Held until the finger lifts, as waitForbreak is not set on this path.
      director->mb_IsBreak = true;
    }
    brakeSound();
    ShowSprite(0);
    if (marker) marker->setActive(true);
  } else {
    if (marker) marker->setActive(false);
    // Set before the delayed call, so a quick release finds it true and leaves the brake on.
    waitForbreak = true;
    if (director) {
      director->mb_IsBreak = true;
      zeroAccelerator(*director);
    }
    ShowSprite(1);
    invoke("pickup", kForwardBrakeSeconds);
  }
  rh::Log::info("train direction : " + std::to_string(LevelEnabler::TrainDirection));
}

void TrainBreakScript::pickup() {
  if (GamePlayManager* director = GamePlayManager::Instance()) director->mb_IsBreak = false;
  // From here a release clears the brake flag again.
  waitForbreak = false;
}

void TrainBreakScript::ShowSprite(size_t index) {
  auto* image = gameObject().getComponent<rh::Image>();
  // An empty sprite name keeps the picture the image already has.
  if (image && !ReverseButtons[index].empty()) image->sprite = ReverseButtons[index];
}
