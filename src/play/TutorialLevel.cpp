/*
 * Decides once, on the first update in GamePlay, whether to start the lesson chain, and keeps the
 * completion pop-up's canvas in step with the director's flag.
 */
#include "play/TutorialLevel.h"

#include "core/GlobalVariables.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/World.h"
#include "play/GamePlayManager.h"
#include "play/GameTimerHandler.h"
#include "platform/ui/Canvas.h"
#include "presentation/ButtonAnims.h"

void TutorialLevel::onUpdate() {
  // Runs before the early returns, so the pop-up is still updated after the tutorial has begun and
  // outside GamePlay.
  ShowCompletePopUp();
  if (begun_ || GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
  // Set before the checks below, so a finished tutorial or an absent director also settles the
  // choice for this run.
  begun_ = true;
  if (world().prefs().getInt(kDoneKey) == 1) return;
  GamePlayManager* director = GamePlayManager::Instance();
  if (!director) return;
  guided_ = true;
  // The clock starts when the last lesson is confirmed.
  if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = false;
  GlobalVariables::mInsSubState = e_INSTRUCTION_STATE::CameraFreeHandMode;
  director->OnInstructionOkButtonClick(e_INSTRUCTION_STATE::CameraButton);
}

void TutorialLevel::ShowCompletePopUp() {
  GamePlayManager* director = GamePlayManager::Instance();
  ButtonAnims* popUp = director ? director->_TutorialComplete.get() : nullptr;
  if (!popUp) return;
  rh::Canvas* canvas = popUp->gameObject().getComponent<rh::Canvas>();
  // The canvas is touched only when its state differs from the flag.
  if (canvas && canvas->enabled() != director->isTutorialCompletePopUpShow)
    canvas->setEnabled(director->isTutorialCompletePopUpShow);
}
