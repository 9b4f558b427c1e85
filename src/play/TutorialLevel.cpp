#include "play/TutorialLevel.h"

#include "core/GlobalVariables.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/World.h"
#include "play/GamePlayManager.h"
#include "play/GameTimerHandler.h"

void TutorialLevel::onUpdate() {
  if (begun_ || GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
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
