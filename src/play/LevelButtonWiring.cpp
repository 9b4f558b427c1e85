/*
 * Finds the level's buttons by object name at start and has each one call OnButtonClick, which
 * acts on the director according to the current game state. The state is read at the moment of the
 * press, so the same "Retry" or "Home" serves several pop-ups. Director, train and sound are
 * fetched afresh for each press and null-checked; without a director the press is dropped.
 */
#include "play/LevelButtonWiring.h"

#include <iterator>
#include <string>
#include <vector>

#include "audio/SoundController.h"
#include "core/GlobalVariables.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "play/CatchTrainHandler.h"
#include "play/GamePlayManager.h"
#include "train/TrainMovementScript.h"

namespace {

using State = eGAME_STATE;

void click() {
  if (SoundController* s = SoundController::Instance()) s->OnButtonClick();
}

// The door buttons play their own sound.
void doorSound(size_t which) {
  CatchTrainHandler* doors = CatchTrainHandler::Instance();
  // Yields null, and so no sound, when the handler is absent, the index is past the list or the
  // reference is empty.
  rh::GameObject* button = doors && which < doors->btnDoor.size() ? doors->btnDoor[which].get() : nullptr;
  if (auto* source = button ? button->getComponent<rh::AudioSource>() : nullptr) source->play();
}

}  // namespace

void LevelButtonWiring::registerMethods(rh::Methods<LevelButtonWiring>& m) {
  m.add("OnButtonClick", &LevelButtonWiring::OnButtonClick);
}

void LevelButtonWiring::onStart() {
  // Pop-ups share names ("Retry" and "Home" are on more than one): every
  // button of a listed name is wired.
  std::vector<bool> found(std::size(kButtons), false);
  for (rh::Button* button : world().findObjectsOfType<rh::Button>(true)) {
    for (size_t i = 0; i < std::size(kButtons); ++i) {
      // The names in kButtons differ from one another, so a button gets at most one listener from
      // this loop.
      if (button->gameObject().name() != kButtons[i]) continue;
      button->listen(rh::PointerEventType::Click, *this, RH_METHOD(LevelButtonWiring, OnButtonClick));
      found[i] = true;
    }
  }
  std::string missing;
  for (size_t i = 0; i < std::size(kButtons); ++i)
    if (!found[i]) missing += (missing.empty() ? "" : ", ") + std::string(kButtons[i]);
  // A missing button is a warning and the level goes on. With Light and DoorClose unmatched, the
  // list reads "Light, DoorClose".
  if (!missing.empty()) rh::Log::warning("LevelButtonWiring: the level has no button " + missing);
}

void LevelButtonWiring::OnButtonClick(const std::string& name) {
  GamePlayManager* director = GamePlayManager::Instance();
  // The tutorial's closing pop-up blocks every button wired here for as long as the flag is up.
  if (!director || director->isTutorialCompletePopUpShow) return;
  TrainMovementScript* train = TrainMovementScript::Instance();
  const bool lesson = director->IsInstructionAvlaiable;
  switch (GlobalVariables::mGameState) {
    case State::StartStation:
      if (name == "DoorOpen") {
        doorSound(0);
        if (train) train->OpenDoor();
        director->OnStationCatchTrain();
        if (rh::GameObject* hud = director->_HUDUI.get()) director->SetToVisibleLayer(&hud->transform());
        director->ieRequestToDoorButton(3, false, State::StartStation);
      } else if (name == "DoorClose") {
        doorSound(1);
        if (train) train->CloseDoor();
        director->ieRequestToDoorButton(1, true, State::StartStation);
      }
      break;
    case State::GamePlay:
      // A lesson blocks camera, pause and lights alike; the camera press that advances a lesson is
      // handled by cameraButton in LevelButtonRoutes.cpp.
      if (lesson) break;
      if (name == "CameraButton") {
        click();
        director->OnChangeCameraButtonClick();
      } else if (name == "PauseButton") {
        director->EnablePausePopUp();
        click();
      } else if (name == "Light") {
        director->isLightsOn = !director->isLightsOn;
        click();
        if (train) train->SetLights(director->isLightsOn);
      }
      break;
    case State::LevelComplete:
      if (name == "NextLevel") director->OnNextLevelClick();
      else if (name == "Retry") director->OnRetryClick();
      else if (name == "Home") director->OnHomeClick();
      else break;
      // Reached after one of the three names above; the last else leaves the switch first, so
      // "Resume" in this state makes no sound.
      click();
      break;
    case State::LevelFailed:
      if (name == "Retry") {
        click();
        director->OnRetryClick();
      } else if (name == "Home") {
        director->OnHomeClick();
        click();
      }
      break;
    case State::Pause:
      if (name == "Resume") {
        click();
        director->ClosePausePopUp();
      } else if (name == "Retry") {
        click();
        director->OnRetryClick();
      } else if (name == "Sound") {
        click();
        if (SoundController* s = SoundController::Instance()) s->ChangeSoundState();
      } else if (name == "Home") {
        if (auto* music = rh::AudioManager::Instance()) music->StopMusic("PlayBg");
        click();
        director->OnHomeClick();
      }
      break;
    default:
      // Other states, such as MiddleStation and LastStation, ignore the wired buttons here, door
      // buttons included.
      break;
  }
}
