/*
 * Answers a button press by looking up the pair of level state and button name in one of two
 * constant tables and running the function on the matching row. A router hands its table, the
 * current state and the name to route(), which stops at the first match. The rows share small
 * helpers for the click sound, the train doors and the lesson steps. The sound, door, train and
 * timer singletons are fetched at each press and null-checked, so a press still does the rest of
 * its work when one is absent.
 */
#include "play/LevelButtonRoutes.h"

#include "audio/SoundController.h"
#include "content/GameLinks.h"
#include "core/GlobalVariables.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LinkOpener.h"
#include "platform/engine/Log.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/World.h"
#include "play/CatchTrainHandler.h"
#include "play/GamePlayManager.h"
#include "play/GameTimerHandler.h"
#include "presentation/ButtonAnims.h"
#include "train/TrainMovementScript.h"

namespace {

using State = eGAME_STATE;
using Ins = e_INSTRUCTION_STATE;
using Director = GamePlayManager;

void click() {
  if (SoundController* s = SoundController::Instance()) s->OnButtonClick();
}

// The door buttons carry their own sound.
void doorSound(size_t which) {
  CatchTrainHandler* doors = CatchTrainHandler::Instance();
  // A missing handler, an index past the list, an empty reference or a button without an
  // AudioSource all end in silence. With one entry in btnDoor, which = 1 gives a null button.
  rh::GameObject* button = doors && which < doors->btnDoor.size() ? doors->btnDoor[which].get() : nullptr;
  if (auto* source = button ? button->getComponent<rh::AudioSource>() : nullptr) source->play();
}

void openDoors() {
  if (TrainMovementScript* train = TrainMovementScript::Instance()) train->OpenDoor();
}
void closeDoors() {
  if (TrainMovementScript* train = TrainMovementScript::Instance()) train->CloseDoor();
}
void countdownRuns() {
  if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = true;
}
void canvas(Director& d, const rh::ObjectRef& o, bool shown) {
  if (rh::GameObject* g = o.get()) shown ? d.SetToVisibleLayer(&g->transform()) : d.SetToInVisibleLayer(&g->transform());
}

bool lessonUp(const Director& d) { return d.IsInstructionAvlaiable; }
// The flag and the state must agree, so a lesson state left behind in mInsState does not count
// once the flag is down.
bool lessonIs(const Director& d, Ins ins) { return d.IsInstructionAvlaiable && GlobalVariables::mInsState == ins; }

void leaveInstruction(Director& d) {
  click();
  // Time scale and game state are restored first, so ChangeInstructionState is called with the
  // level already in GamePlay.
  d.world().setTimeScale(1);
  GlobalVariables::mGameState = State::GamePlay;
  d.ChangeInstructionState(Ins::NoInstruction);
}

// The camera button during the camera lesson steps the lesson first.
void cameraButton(Director& d) {
  // A press counts in free driving or during the camera's own lesson; in any other lesson it is
  // dropped without a sound.
  if (!lessonUp(d) || lessonIs(d, Ins::CameraButton)) {
    click();
    if (lessonUp(d)) {
      // With the sub-state at CameraFreeHandMode, a press moves it to CameraDriverMode and enters
      // the CameraButton lesson again. If nothing else changes it, the next press takes the other
      // branch: view 3, sub-state back to CameraFreeHandMode, and on to TimeForLevels.
      if (GlobalVariables::mInsSubState == Ins::CameraFreeHandMode) {
        GlobalVariables::mInsSubState = Ins::CameraDriverMode;
        d.ChangeInstructionState(Ins::CameraButton);
      } else {
        d.iCameraCurrentView = 3;
        GlobalVariables::mInsSubState = Ins::CameraFreeHandMode;
        d.ChangeInstructionState(Ins::TimeForLevels);
      }
    }
    d.OnChangeCameraButtonClick();
  }
}

void horn(Director& d) {
  if (!lessonUp(d) || lessonIs(d, Ins::Horn)) d.OnHornClick();
}

// "InsOkButton" while driving walks the lesson chain; the director's router
// also ends the tutorial on the horn lesson.
void lessonChain(Director& d, bool mayEndTutorial) {
  // The click sounds even when no step follows. Four presses lead from TimeForLevels through
  // SpeedLimit, Speed and XpPoints to Accelration, which has no case here, so a further press
  // changes nothing.
  click();
  switch (GlobalVariables::mInsState) {
    case Ins::TimeForLevels: d.ChangeInstructionState(Ins::SpeedLimit); break;
    case Ins::SpeedLimit: d.ChangeInstructionState(Ins::Speed); break;
    case Ins::Speed: d.ChangeInstructionState(Ins::XpPoints); break;
    case Ins::XpPoints: d.ChangeInstructionState(Ins::Accelration); break;
    case Ins::Horn:
      // The set-up's table passes false, and the horn lesson then stays as it is; the director's
      // passes true and ends the tutorial.
      if (!mayEndTutorial) break;
      countdownRuns();
      // While this flag is up, LevelButtonWiring::OnButtonClick drops every press.
      d.isTutorialCompletePopUpShow = true;
      rh::Log::info("TutorialComplete");
      d.world().prefs().setInt("TutorialComplete", 1);
      d.ChangeInstructionState(Ins::NoInstruction);
      if (ButtonAnims* popUp = d._TutorialComplete.get()) popUp->CallAllAnims();
      break;
    default: break;
  }
}

void openStorePage(Director& d) {
  d.world().prefs().setInt("RateUs", 8);
  rh::LinkOpener::open(GameLinks::get().gameStorePage);
}

// State and name choose a row together: "Retry" has separate rows under LevelComplete, LevelFailed
// and Pause. The first match wins, so a second row for the same pair would never run. The lambdas
// must stay without captures to convert to the function pointer in Route.
constexpr LevelButtonRoutes::Route kDirector[] = {
    {State::StartStation, "DoorOpen",
     [](Director& d) {
       doorSound(0);
       openDoors();
       d.OnStationCatchTrain();
       canvas(d, d._HUDUI, true);
       d.ieRequestToDoorButton(3, false, State::StartStation);
     }},
    {State::StartStation, "DoorClose",
     [](Director& d) {
       doorSound(1);
       closeDoors();
       d.ieRequestToDoorButton(1, true, State::StartStation);
     }},
    {State::MiddleStation, "DoorOpen",
     [](Director& d) {
       rh::Log::info("mid station");
       click();
       openDoors();
       d.OnStationReached();
       d.ieRequestToDoorButton(3, false, State::MiddleStation);
     }},
    {State::MiddleStation, "DoorClose",
     [](Director& d) {
       click();
       closeDoors();
       d.ieRequestToDoorButton(1, true, State::MiddleStation);
     }},
    {State::LastStation, "DoorOpen",
     [](Director& d) {
       rh::Log::info("last station");
       click();
       openDoors();
       d.OnStationLeaveTrain();
       // LastStation differs from the other two stations: its DoorOpen passes true here, and it
       // has no DoorClose row, so that press finds nothing and route() returns false.
       d.ieRequestToDoorButton(3, true, State::LastStation);
     }},
    {State::GamePlay, "CameraButton", cameraButton},
    {State::GamePlay, "Horn", horn},
    {State::GamePlay, "InsOkButton", [](Director& d) { lessonChain(d, true); }},
    {State::GamePlay, "PauseButton",
     [](Director& d) {
       if (lessonUp(d)) return;
       d.EnablePausePopUp();
       click();
     }},
    {State::GamePlay, "Light",
     [](Director& d) {
       if (lessonUp(d)) return;
       // The flag flips first, so SetLights receives the new value; without a train the flag still
       // changes.
       d.isLightsOn = !d.isLightsOn;
       click();
       if (TrainMovementScript* train = TrainMovementScript::Instance()) train->SetLights(d.isLightsOn);
     }},
    {State::LevelComplete, "NextLevel", [](Director& d) { d.OnNextLevelClick(), click(); }},
    {State::LevelComplete, "Retry", [](Director& d) { d.OnRetryClick(), click(); }},
    {State::LevelComplete, "Home", [](Director& d) { d.OnHomeClick(), click(); }},
    {State::LevelComplete, "Share",
     [](Director& d) {
       rh::Log::info("share clicked ");
       click();
       d.OnShareCancelClick();
     }},
    {State::LevelComplete, "Fshare",
     [](Director& d) {
       openStorePage(d);
       rh::Log::info("share clicked ");
       click();
     }},
    {State::LevelFailed, "Retry", [](Director& d) { click(), d.OnRetryClick(); }},
    {State::LevelFailed, "Home", [](Director& d) { d.OnHomeClick(), click(); }},
    {State::Pause, "Resume", [](Director& d) { click(), d.ClosePausePopUp(); }},
    {State::Pause, "Retry", [](Director& d) { click(), d.OnRetryClick(); }},
    {State::Pause, "Sound",
     [](Director&) {
       click();
       if (SoundController* s = SoundController::Instance()) s->ChangeSoundState();
     }},
    {State::Pause, "Home",
     [](Director& d) {
       if (auto* music = rh::AudioManager::Instance()) music->StopMusic("PlayBg");
       click();
       d.OnHomeClick();
     }},
    {State::Instruction, "InsOkButton", leaveInstruction},
    {State::Instruction, "Halt",
     [](Director& d) {
       // The same steps as leaveInstruction with a log line added, so a change to leaving a lesson
       // concerns both.
       click();
       d.world().setTimeScale(1);
       rh::Log::info("Halt");
       GlobalVariables::mGameState = State::GamePlay;
       d.ChangeInstructionState(Ins::NoInstruction);
     }},
    {State::Share, "SystemBackButton", [](Director& d) { click(), d.OnShareCancelClick(); }},
    {State::Share, "Share", [](Director& d) { click(), d.OnShareCancelClick(); }},
    {State::Share, "Cancel", [](Director& d) { click(), d.OnShareCancelClick(); }},
    {State::Rate, "Rate", [](Director& d) { click(), d.OnRateClick(); }},
    {State::Rate, "Cancel", [](Director& d) { click(), d.OnCancelRateClick(); }},
    {State::Rate, "Later", [](Director& d) { click(), d.CloseRatePopUp(); }},
};

// Buttons of the same name may act differently from the director's: PauseButton calls OnPauseClick
// instead of EnablePausePopUp, and Later calls OnLaterClick instead of CloseRatePopUp. MoreGames
// makes the click sound and nothing else.
constexpr LevelButtonRoutes::Route kEnabler[] = {
    {State::GamePlay, "CameraButton", cameraButton},
    {State::GamePlay, "Horn", horn},
    {State::GamePlay, "InsOkButton", [](Director& d) { lessonChain(d, false); }},
    {State::GamePlay, "PauseButton",
     [](Director& d) {
       if (lessonUp(d)) return;
       d.OnPauseClick();
       click();
     }},
    {State::LevelComplete, "NextLevel", [](Director& d) { d.OnNextLevelClick(), click(); }},
    {State::LevelComplete, "Retry", [](Director& d) { d.OnRetryClick(), click(); }},
    {State::LevelComplete, "Home", [](Director& d) { d.OnHomeClick(), click(); }},
    {State::LevelComplete, "MoreGames", [](Director&) { click(); }},
    {State::LevelComplete, "Share",
     [](Director& d) {
       rh::Log::info("share clicked ");
       click();
       d.OnShareButtonInPopUpClick();
     }},
    {State::LevelFailed, "Retry", [](Director& d) { click(), d.OnRetryClick(); }},
    {State::LevelFailed, "Home", [](Director& d) { d.OnHomeClick(), click(); }},
    {State::LevelFailed, "MoreGames", [](Director&) { click(); }},
    {State::Pause, "MoreGames", [](Director&) { click(); }},
    {State::Pause, "Resume", [](Director& d) { click(), d.ClosePausePopUp(); }},
    {State::Pause, "Retry", [](Director& d) { click(), d.OnRetryClick(); }},
    {State::Pause, "Sound",
     [](Director&) {
       click();
       if (SoundController* s = SoundController::Instance()) s->ChangeSoundState();
     }},
    {State::Pause, "Home", [](Director& d) { click(), d.OnHomeClick(); }},
    {State::Instruction, "InsOkButton", leaveInstruction},
    {State::Instruction, "Halt", leaveInstruction},
    {State::Share, "Share", [](Director& d) { click(), d.OnShareButtonInPopUpClick(); }},
    {State::Share, "Cancel", [](Director& d) { click(), d.OnShareCancelClick(); }},
    {State::Rate, "Rate", [](Director& d) { click(), d.OnRateClick(); }},
    {State::Rate, "Cancel", [](Director& d) { click(), d.OnCancelRateClick(); }},
    {State::Rate, "Later", [](Director& d) { click(), d.OnLaterClick(); }},
};

}  // namespace

// Both spans view constant arrays with static storage, so a caller may keep them for the whole
// run.
std::span<const LevelButtonRoutes::Route> LevelButtonRoutes::director() { return kDirector; }
std::span<const LevelButtonRoutes::Route> LevelButtonRoutes::enabler() { return kEnabler; }

bool LevelButtonRoutes::route(std::span<const Route> table, eGAME_STATE state, std::string_view name,
                              GamePlayManager& director) {
  for (const Route& r : table) {
    if (r.state != state || r.name != name) continue;
    // The row may change the game state, but state is a copy and the loop ends here, so one press
    // never runs a second row.
    r.act(director);
    // True means a row was found, not that it acted: PauseButton during a lesson also returns
    // true.
    return true;
  }
  return false;
}
