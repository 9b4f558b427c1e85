/*
 * Directs a level from the first boarding to the result pop-up: frame by frame it reads the lever
 * and the direction slider, shows the speed and counts XP and stars; between frames it answers
 * station stops, signals, horn and buttons. The course hangs on GlobalVariables::mGameState, which
 * the handlers set and the button routing reads. Later steps are started by method name through
 * invoke() and tweens, or run as coroutines for the doors and the boarded passengers. onStart()
 * finds the scene's objects before anything is hidden; after that a handle that is empty makes its
 * step do nothing.
 */
#include "play/GamePlayManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "audio/SoundController.h"
#include "cameras/CameraSmoothFollowWithRotation.h"
#include "content/GameLinks.h"
#include "core/CoinBalance.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "platform/anim/CharacterAnimator.h"
#include "platform/anim/WaypointMover.h"
#include "platform/audio/AudioManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LinkOpener.h"
#include "platform/engine/Log.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/tween/TweenRequest.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "play/CatchTrainHandler.h"
#include "play/GameTimerHandler.h"
#include "play/LevelButtonRoutes.h"
#include "play/LevelData.h"
#include "play/LevelManager.h"
#include "train/PatternManager.h"
#include "play/LevelEnabler.h"
#include "play/LevelResults.h"
#include "presentation/ButtonAnims.h"
#include "presentation/PointerHandler.h"
#include "presentation/ResultStars.h"
#include "train/InstructionHandler.h"
#include "train/TrainMovementScript.h"

namespace {

using State = eGAME_STATE;

constexpr rh::Color kWhite{1, 1, 1, 1};
constexpr rh::Color kRed{1, 0, 0, 1};
constexpr rh::Color kGreen{0, 1, 0, 1};

// Stations: the engine's drag while it stands, how long the doors stay open
// before the train goes on (6 s at an endless station, which also pays a
// bonus when reached in time), and when "Go Ahead" follows the departure.
constexpr float kStationDrag = 100;
constexpr float kStationDoorSeconds = 3;
constexpr float kEndlessStationSeconds = 6;
constexpr int kEndlessStationBonus = 500;
constexpr float kGoAgainSeconds = 1;
constexpr int kGoAheadDelay = 3;
// Passengers walk at two units a second, start 0.1 s after the doors open,
// and are gone 3 s later; nothing farther than 1000 units walks at all.
constexpr float kSecondsPerUnit = 0.5f;
constexpr float kBoardingDelay = 0.1f;
constexpr float kBoardedHideSeconds = 3;
constexpr float kWalkReach = 1000;

// How far and for how long a floating message rises.
constexpr float kWarningRise = 400.f;
constexpr float kWarningSeconds = 1.5f;
// The pause pop-up animates for this long before the game freezes.
constexpr float kPauseHoldSeconds = 0.8f;
constexpr float kInstructionHoldSeconds = 0.2f;

// The result pop-ups: the level-complete labels and stars follow the pop-up
// by this long, the failed pop-up follows the failure by this long, and the
// labels count up over a second.
constexpr float kResultLabelsDelay = 0.9f;
constexpr float kFailedPopUpDelay = 0.5f;
constexpr float kCounterSeconds = 1.f;
// The rating prompt's counter; 8 marks the game as rated.
const std::string kRateCounterKey = "RateUs";
constexpr int kRatedCounter = 8;

// XP paid for sounding the horn while it is asked for, and below it the XP taken when that chance
// passes unused.
constexpr int kHornBonus = 250;
constexpr int kHornPenalty = 100;
constexpr int kSignalPenalty = 100;

// Finds the level's named objects and remembers which were not there, so a
// level missing some is told once, in one line.
struct SceneLookup {
  rh::World& world;
  std::vector<std::string> missing;

  // Only active objects: the trains' hidden templates carry some of the
  // same names.
  rh::GameObject* object(const char* name) {
    rh::GameObject* o = world.find(name);
    if (!o) missing.emplace_back(name);
    return o;
  }
  void fill(rh::ObjectRef& ref, const char* name) { ref = object(name); }
  // The object's component of the handle's type.
  template <class T>
  void fill(rh::Ref<T>& ref, const char* name) {
    // A missing object and an object without the component are reported differently. In both cases
    // the handle ends up null, so whatever it held before the look-up is replaced.
    rh::GameObject* o = object(name);
    T* c = o ? o->getComponent<T>() : nullptr;
    if (o && !c) missing.push_back(std::string(name) + "'s component");
    ref = c;
  }
  void reportMissing() const {
    if (missing.empty()) return;
    std::string list;
    for (const std::string& n : missing) list += (list.empty() ? "" : ", ") + n;
    rh::Log::warning("GamePlayManager: the level has no " + list);
  }
};

// Every handle the director keeps to an object of its scene, in one table
// that both the look-up by name at the start and the re-mapping onto a copy
// go through. A row without a name is set by the scene builder or in play.
using SceneMember = std::variant<rh::ObjectRef GamePlayManager::*, rh::Ref<rh::Slider> GamePlayManager::*,
                                 rh::Ref<rh::Text> GamePlayManager::*, rh::Ref<ButtonAnims> GamePlayManager::*,
                                 rh::Ref<LevelData> GamePlayManager::*>;
// One row pairs a pointer to a member with the name of its object. std::visit hands the typed
// pointer to the matching fill() or map(), so a new handle needs a row here, and its type in
// SceneMember if that is new.
struct SceneRef {
  SceneMember member;
  const char* name;
};
const SceneRef kSceneRefs[] = {
    {&GamePlayManager::SnowEffect, "Snow"},
    {&GamePlayManager::RainEffect, "Rain_Drop"},
    {&GamePlayManager::_gAccelSlider, "Accelerometer"},
    {&GamePlayManager::_gDirectionChangeSlider, "DirectionChangeSlider"},
    {&GamePlayManager::_WarningText, "WarningText"},
    {&GamePlayManager::_gSpeed, "SpeedText"},
    {&GamePlayManager::_SpeedLimitText, "MaxSpeedText"},
    {&GamePlayManager::Cockpit, "Cockpit"},
    {&GamePlayManager::_LevelComplete, "LevelComplete"},
    {&GamePlayManager::_LevelFailed, "LevelFailed"},
    {&GamePlayManager::_Pause, "PausePopUp"},
    {&GamePlayManager::_GamePlayUI, "GamePlayUICanvas"},
    {&GamePlayManager::_HUDUI, "HUD-Display"},
    {&GamePlayManager::_CatchTrainUI, "Catch-LeaveTrain"},
    {&GamePlayManager::_XPText, "XPGained"},
    {&GamePlayManager::_LC_XP, "LC_XPEarned"},
    {&GamePlayManager::_LC_Rewards, "LC_RewardEarned"},
    {&GamePlayManager::_LF_Coins, "LF_Coins"},
    {&GamePlayManager::_LF_Distance, "LF_Distance"},
    {&GamePlayManager::_scrLevelData, "LevelData"},
    {&GamePlayManager::_TutorialComplete, nullptr},
    {&GamePlayManager::_RatePopUp, nullptr},
    {&GamePlayManager::_SharePopUp, nullptr},
    {&GamePlayManager::_currentTraget, nullptr},
};

// Null both when the object is gone and when it carries no Text, so callers need to test just the
// one result.
rh::Text* textOf(const rh::ObjectRef& object) {
  rh::GameObject* o = object.get();
  return o ? o->getComponent<rh::Text>() : nullptr;
}

}  // namespace

GamePlayManager* GamePlayManager::Instance() { return rh::InstanceOf<GamePlayManager>::get(); }

// The strings are what invoke() and the counter tweens in this class use to reach a method, for
// example invoke("SetDelayOnPause", ...). Renaming a method means keeping its string here and at
// those calls the same, odd spellings included.
void GamePlayManager::registerMethods(rh::Methods<GamePlayManager>& m) {
  m.add("SetDelayOnPause", &GamePlayManager::SetDelayOnPause);
  m.add("disableWaringingText", &GamePlayManager::disableWaringingText);
  m.add("DoorAfterInitialCameraPos", &GamePlayManager::DoorAfterInitialCameraPos);
  m.add("EnablePausePopUp", &GamePlayManager::EnablePausePopUp);
  m.add("OnPauseClick", &GamePlayManager::OnPauseClick);
  m.add("ClosePausePopUp", &GamePlayManager::ClosePausePopUp);
  m.add("OnChangeCameraButtonClick", &GamePlayManager::OnChangeCameraButtonClick);
  m.add("OnStaticCameraExit", &GamePlayManager::OnStaticCameraExit);
  m.add("OnRetryClick", &GamePlayManager::OnRetryClick);
  m.add("OnHomeClick", &GamePlayManager::OnHomeClick);
  m.add("OnNextLevelClick", &GamePlayManager::OnNextLevelClick);
  m.add("ContinueLevelAfterTutorial", &GamePlayManager::ContinueLevelAfterTutorial);
  m.add("CloseExit", &GamePlayManager::CloseExit);
  m.add("makedelaypause", &GamePlayManager::makedelaypause);
  m.add("OnPlayOnClick", &GamePlayManager::OnPlayOnClick);
  m.add("OnAccelSliderClick", &GamePlayManager::OnAccelSliderClick);
  m.add("OnAccelerometerSlider", &GamePlayManager::OnAccelerometerSlider);
  m.add("OnDirectionChnageSliderClick", &GamePlayManager::OnDirectionChnageSliderClick);
  m.add("OnHornClick", &GamePlayManager::OnHornClick);
  m.add("OnSignalBroke", &GamePlayManager::OnSignalBroke);
  m.add("CheckForLevelComplete", &GamePlayManager::CheckForLevelComplete);
  m.add("GoAgain", &GamePlayManager::GoAgain);
  m.add("SetXPandStarsCount", &GamePlayManager::SetXPandStarsCount);
  m.add("EnableLevelFailedPopUp", &GamePlayManager::EnableLevelFailedPopUp);
  m.add("OnUpdateDistance", &GamePlayManager::OnUpdateDistance);
  m.add("OnUpdateTotalCoin", &GamePlayManager::OnUpdateTotalCoin);
  m.add("OnUpdateInGame", &GamePlayManager::OnUpdateInGame);
  m.add("OnUpdateCompleteXP", &GamePlayManager::OnUpdateCompleteXP);
  m.add("OnUpdateCompleteCoins", &GamePlayManager::OnUpdateCompleteCoins);
  m.add("OnShowRatePopUp", &GamePlayManager::OnShowRatePopUp);
  m.add("OnSharePopUp", &GamePlayManager::OnSharePopUp);
  m.add("OnButtonClick", &GamePlayManager::OnButtonClick);
  m.add("OnLevelFailed", &GamePlayManager::OnLevelFailed);
}

void GamePlayManager::onCloned(const rh::CloneMap& map) {
  // Rows without a name are mapped too, since a handle set by the builder or in play must also
  // lead to the copy's object. A handle left out of the table gets no re-mapping here.
  for (const SceneRef& r : kSceneRefs) std::visit([&](auto member) { this->*member = map.map(this->*member); }, r.member);
}

// ---- start-up and the frame ---------------------------------------------------

void GamePlayManager::onStart() {
  SceneLookup scene{world(), {}};
  // This has to run before the snow, rain and cockpit objects are switched off below, because the
  // look-up by name finds active objects only.
  for (const SceneRef& r : kSceneRefs)
    if (r.name) std::visit([&](auto member) { scene.fill(this->*member, r.name); }, r.member);
  scene.reportMissing();
  // The rate and share pop-ups are optional: a level without them never offers them.
  for (auto [ref, name] : {std::pair{&_RatePopUp, "RatePopUp"}, std::pair{&_SharePopUp, "SharePopUp"}}) {
    // Searched directly and not through SceneLookup, which keeps an absent one out of the warning
    // above.
    rh::GameObject* o = world().find(name);
    *ref = o ? o->getComponent<ButtonAnims>() : nullptr;
  }
  if (rh::GameObject* o = SnowEffect.get()) o->setActive(false);
  if (rh::GameObject* o = RainEffect.get()) o->setActive(false);

  ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::GamePlay;

  ShowCockpit(false);
  if (rh::Text* t = textOf(_LC_XP)) t->text.clear();
  if (rh::Text* t = textOf(_LC_Rewards)) t->text.clear();

  ShowCanvas(_HUDUI, false);
  ShowCanvas(_CatchTrainUI, false);
  for (const auto* popUp : {&_LevelComplete, &_LevelFailed, &_Pause, &_RatePopUp, &_SharePopUp})
    if (ButtonAnims* a = popUp->get()) ShowCanvas(&a->gameObject(), false);
  // The handles are dropped after the loop above has hidden both canvases. From then on the code
  // that would show a result pop-up finds nothing to show, while the game state still changes as
  // usual.
  if (!levelEndPopUps) {
    _LevelComplete = nullptr;
    _LevelFailed = nullptr;
  }

  LevelData* data = _scrLevelData.get();
  const LevelInfo* info = data && !data->_levelInfo.empty() ? &data->_levelInfo.front() : nullptr;
  // The scene's own data decides the level number, whatever number was set before the scene was
  // loaded. The results are later stored under it.
  if (info) GlobalVariables::iCurrentLevel = info->_LevelNo;
  if (GlobalVariables::isEndlessMode) {
    // An endless run gets no time from the level data here, even when there is some.
    rh::Log::info("Time");
  } else if (info) {
    if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->UpdateTime(static_cast<float>(info->_LevelSec));
  }
  // Without level data the three star thresholds keep the values they had.
  if (data) {
    requiredXP1 = data->mi_XPRequired1;
    requiredXP2 = data->mi_XPRequired2;
    requiredXP3 = data->mi_XPRequired3;
  }
  isLightsOn = false;
  coinsColledted = 0;
  f_DiffInSpeed = 0;
  InGameDistance = 0;
  disableWaringingText();
}

void GamePlayManager::onUpdate() {
  UpdatedSpeed();
  TouchHandler();
  OnUpdatedXPValues();
  OnDirectionChangeSlider();
}

// ---- level flow -----------------------------------------------------------------

void GamePlayManager::DoorAfterInitialCameraPos() {
  // Play has not begun yet: the state stays at StartStation, with the door buttons showing, until
  // the sequence started by doorclose() calls StartGamePlayAfterInitialCameraPos().
  GlobalVariables::mGameState = State::StartStation;
  rh::Log::info("DoorAfterInitialCameraPos");
  ShowCanvas(_CatchTrainUI, true);
}

void GamePlayManager::StartGamePlayAfterInitialCameraPos() {
  GlobalVariables::mGameState = State::GamePlay;
  ShowCanvas(_HUDUI, true);
  ShowCanvas(_GamePlayUI, true);
  ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
  IsInstructionAvlaiable = false;
  // The level's clock is released here, together with the controls, so the boarding before it
  // costs the player no time.
  if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = true;
}

void GamePlayManager::ieRequestToDoorButton(float _time, bool isSetToGamePlay, eGAME_STATE _currentState) {
  startSequence(DoorSequence(_time, isSetToGamePlay, _currentState));
}

// A coroutine: it hides the open button, waits, and then either shows the close button and stops,
// or hides it and moves the game on. The state passed in picks the way: StartStation begins play,
// while both station states end the stop. The state is a parameter because mGameState may have
// changed during the wait.
rh::Sequence GamePlayManager::DoorSequence(float time, bool isSetToGamePlay, eGAME_STATE currentState) {
  // Looks the button up afresh at each use, as the handler or the button may be gone by the time
  // the wait is over.
  auto doorButton = [](size_t i) -> rh::GameObject* {
    CatchTrainHandler* doors = CatchTrainHandler::Instance();
    return doors && i < doors->btnDoor.size() ? doors->btnDoor[i].get() : nullptr;
  };
  if (rh::GameObject* open = doorButton(0)) open->setActive(false);
  co_await rh::waitSeconds(time);
  if (rh::GameObject* close = doorButton(1)) close->setActive(!isSetToGamePlay);
  if (!isSetToGamePlay) co_return;
  switch (currentState) {
    case State::StartStation:
      StartGamePlayAfterInitialCameraPos();
      ShowCanvas(_CatchTrainUI, false);
      GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
      ShowCockpit(true);
      // The camera takes up a new mode when it is told its target again, so this follows the
      // change of mCameraMode.
      ReaimCamera();
      break;
    case State::MiddleStation:
    case State::LastStation:
      CheckForLevelComplete();
      // Middle and last station share this call; whether the level goes on is decided there from
      // the stops left, not from the state passed in.
      break;
    default:
      break;
  }
}

void GamePlayManager::doorclose() {
  // The doors begin to close at once. The 1 s given to the sequence below is the time between that
  // and the start of play.
  if (TrainMovementScript* train = TrainMovementScript::Instance()) train->CloseDoor();
  ieRequestToDoorButton(1, true, State::StartStation);
}

void GamePlayManager::EnablePausePopUp() {
  const rh::Transform* parent = transform().parent();
  rh::Log::info(gameObject().name() + " : " + (parent ? parent->gameObject().name() : std::string()));
  if (ButtonAnims* popUp = _Pause.get()) {
    popUp->CallAllAnims();
    ShowCanvas(&popUp->gameObject(), true);
  }
  ShowCanvas(_GamePlayUI, false);
  // The train coasts while the pop-up comes in; then the game freezes.
  GlobalVariables::mGameState = State::Station;
  // SetDelayOnPause() reads this when the 0.8 s are over and makes it the game state, so the
  // pop-up's buttons are routed as Pause from then on.
  _ExitState = State::Pause;
  invoke("SetDelayOnPause", kPauseHoldSeconds);
}

// Shared by the pause pop-up and the instruction cards: whoever invokes it first leaves the state
// to enter in _ExitState.
void GamePlayManager::SetDelayOnPause() {
  world().setTimeScale(0);
  GlobalVariables::mGameState = _ExitState;
}

void GamePlayManager::ClosePausePopUp() {
  GlobalVariables::mGameState = State::GamePlay;
  // Undoes the freeze of SetDelayOnPause(); without it the pop-up would close on a level that
  // stands still.
  world().setTimeScale(1);
  ShowCanvas(_GamePlayUI, true);
  if (ButtonAnims* popUp = _Pause.get()) {
    ShowCanvas(&popUp->gameObject(), false);
    popUp->ReverseAll();
  }
}

void GamePlayManager::ChangeInstructionState(e_INSTRUCTION_STATE mState) {
  // Stored before the card is told, because the card's method takes no argument that would tell it
  // the new state.
  GlobalVariables::mInsState = mState;
  if (InstructionHandler* card = InstructionHandler::Instance()) card->ChangeInstructionState();
  // While this is set, the lever is ignored except in the accelerator lesson; see
  // OnAccelerometerSlider().
  IsInstructionAvlaiable = mState != e_INSTRUCTION_STATE::NoInstruction;
}

void GamePlayManager::SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE _insState) {
  using Ins = e_INSTRUCTION_STATE;
  if (_insState == Ins::ChangeDirection_Left || _insState == Ins::ChangeDirection_Right) {
    // Both directions use the one ChangeDirection card, so the side is saved in the sub-state
    // before _insState is overwritten.
    GlobalVariables::mInsSubState = _insState;
    _insState = Ins::ChangeDirection;
  }
  _ExitState = State::Instruction;
  ChangeInstructionState(_insState);
  // The card is set first and the game freezes 0.2 s later, entering the Instruction state through
  // _ExitState.
  invoke("SetDelayOnPause", kInstructionHoldSeconds);
}

void GamePlayManager::OnInstructionOkButtonClick(e_INSTRUCTION_STATE mNextState) {
  // Time is released when no card follows. Going on to another card leaves the time scale alone,
  // so the game stays frozen between the two.
  if (mNextState == e_INSTRUCTION_STATE::NoInstruction) world().setTimeScale(1);
  GlobalVariables::mInsState = mNextState;
  ChangeInstructionState(mNextState);
}

void GamePlayManager::ContinueLevelAfterTutorial() {
  ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
  if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = true;
  GlobalVariables::mGameState = State::GamePlay;
  IsInstructionAvlaiable = false;
  world().prefs().setInt("Mirel_TutorialDone", 1);
  // Until this flag is cleared, both sliders and OnButtonClick() ignore the player.
  isTutorialCompletePopUpShow = false;
}

void GamePlayManager::CloseExit() {
  world().setTimeScale(1);
  GlobalVariables::mGameState = State::GamePlay;
}

void GamePlayManager::makedelaypause() { world().setTimeScale(0); }

void GamePlayManager::OnPlayOnClick() {
  // Brings back the result pop-up that _ExitState names and sets the game state to match. With
  // another value in _ExitState the click changes nothing.
  if (_ExitState == State::LevelFailed) {
    if (ButtonAnims* popUp = _LevelFailed.get()) ShowCanvas(&popUp->gameObject(), true);
    GlobalVariables::mGameState = State::LevelFailed;
  } else if (_ExitState == State::LevelComplete) {
    if (ButtonAnims* popUp = _LevelComplete.get()) ShowCanvas(&popUp->gameObject(), true);
    GlobalVariables::mGameState = State::LevelComplete;
  }
}

// ---- camera views -----------------------------------------------------------------

void GamePlayManager::SetCameraBasedOnTag(int tag) {
  // Kept for the views that the camera button does not cycle through as well. A caller that wants
  // to come back must save iCameraCurrentView before this call, as the station stops do.
  iCameraCurrentView = tag;
  switch (tag) {
    case 0:
      GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
      ShowCockpit(false);
      break;
    case 1:
    case 2:
      GlobalVariables::mCameraMode = e_CAMERA_MODE::FrontView;
      ShowCockpit(true);
      break;
    // This view and the two below it leave the cockpit as it was, shown or hidden.
    case 3: GlobalVariables::mCameraMode = e_CAMERA_MODE::TrainFullView; break;
    case 4: GlobalVariables::mCameraMode = e_CAMERA_MODE::StationView; break;
    case 10: GlobalVariables::mCameraMode = e_CAMERA_MODE::CrashView; break;
    default: break;
  }
  ReaimCamera();
}

void GamePlayManager::OnChangeCameraButtonClick() {
  if (isStaticCamera) return;
  iCameraCurrentView += 1;
  // The button switches between views 0 and 1. A higher tag, such as the 4 of a station stop, also
  // lands on 0, since 4 + 1 is past the end.
  if (iCameraCurrentView >= 2) iCameraCurrentView = 0;
  if (iCameraCurrentView == 0) {
    GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
    ShowCockpit(false);
  } else if (iCameraCurrentView == 1) {
    GlobalVariables::mCameraMode = e_CAMERA_MODE::FrontView;
    ShowCockpit(true);
  }
  ReaimCamera();
}

void GamePlayManager::OnStaticCameraEntry(e_CAMERA_MODE cameraMode, rh::Transform* trans) {
  isStaticCamera = true;
  cameraOldTag = iCameraCurrentView;
  rh::Log::info("cameraOldTag :" + std::to_string(cameraOldTag));
  // The target is taken over for OnPlaceView alone, and cleared if no transform came with it; the
  // other modes leave the former target in place.
  if (cameraMode == e_CAMERA_MODE::OnPlaceView) _currentTraget = trans ? &trans->gameObject() : nullptr;
  if (auto* camera = CameraSmoothFollowWithRotation::Instance()) camera->SetCameraToStatic(cameraMode);
}

// Ends in the free view with the cockpit hidden, whichever view came before the static one, and
// lets the camera button work again.
void GamePlayManager::OnStaticCameraExit() {
  isStaticCamera = false;
  iCameraCurrentView = 0;
  SetCameraBasedOnTag(0);
}

void GamePlayManager::OnTunnelEnterTrain(bool isOnTunnel) {
  isTrainOnTunnel = isOnTunnel;
  // Done before the early return below, so the pattern in use hears of leaving the tunnel as well
  // as of entering it.
  if (GlobalVariables::isEndlessMode)
    if (PatternManager* patterns = PatternManager::Instance())
      patterns->RequestToEnableEffect(patterns->patternInUse(), isOnTunnel);
  // Leaving does not touch the camera: the front view chosen on the way in stays until something
  // else changes it.
  if (!isOnTunnel) return;
  GlobalVariables::mCameraMode = e_CAMERA_MODE::FrontView;
  ShowCockpit(true);
  ReaimCamera();
}

// ---- leaving -------------------------------------------------------------------------

void GamePlayManager::LeaveTo(const std::string& scene) {
  // Checked before the time scale is touched, so with the scene missing a paused level remains
  // paused.
  if (!world().hasScene(scene)) {
    rh::Log::error("GamePlayManager: there is no scene '" + scene + "' to go to; the level stays");
    return;
  }
  // A level may be left from the pause pop-up, where the time scale is 0; put back to 1, it does
  // not hold up the scene that follows.
  world().setTimeScale(1);
  world().loadScene(scene);
}

void GamePlayManager::OnRetryClick() { LeaveTo(world().activeSceneName()); }

void GamePlayManager::OnHomeClick() {
  rh::Log::info("OnHomeClick");
  GlobalVariables::sSceneToBeLoaded = "MenuScene";
  LeaveTo("GameUI");
}

void GamePlayManager::OnNextLevelClick() {
  if (auto* music = rh::AudioManager::Instance()) music->PlayMusic("MenuBg");
  GlobalVariables::iCurrentLevel = world().prefs().getInt("CurrentLevel_Playerpref");
  // Past the last level the count starts over: with 40 levels, a stored 41 becomes 1.
  if (GlobalVariables::iCurrentLevel > GlobalVariables::iTotalLevels) GlobalVariables::iCurrentLevel = 1;
  rh::Log::info(" current level : " + std::to_string(GlobalVariables::iCurrentLevel));
  GlobalVariables::sSceneToBeLoaded = "TrainSelectionPage";
  LeaveTo("LoadingPage");
}

// ---- stations ----------------------------------------------------------------------------

LevelInfo* GamePlayManager::FirstLevelInfo() {
  LevelData* data = _scrLevelData.get();
  return data && !data->_levelInfo.empty() ? &data->_levelInfo.front() : nullptr;
}

// A strong drag keeps the engine standing at a station; 0 takes it off again, and a stop that is
// not released this way would keep holding the train.
void GamePlayManager::HoldTrain(bool held) {
  if (TrainMovementScript* train = TrainMovementScript::Instance()) train->RequestToRigiDrag(held ? kStationDrag : 0);
}

void GamePlayManager::OnStationStopLevelBase() {
  // Saved before SetCameraBasedOnTag(4) overwrites iCameraCurrentView; CheckForLevelComplete()
  // goes back to this view when the train leaves.
  cameraOldTag = iCameraCurrentView;
  SetWarningText("Station Reached", kGreen, 0);
  SetCameraBasedOnTag(4);
  HoldTrain(true);
  LevelInfo* info = FirstLevelInfo();
  // Counted down on arrival, not on departure. With _LevelStop at 2, the first station leaves 1
  // and is a middle one; the second leaves 0 and is the last. Without level info, outside an
  // endless run, the first stop counts as the last.
  if (info) info->_LevelStop -= 1;
  const bool stopsLeft = GlobalVariables::isEndlessMode || (info && info->_LevelStop > 0);
  GlobalVariables::mGameState = stopsLeft ? State::MiddleStation : State::LastStation;
  ShowCanvas(_GamePlayUI, false);
  ShowCanvas(_CatchTrainUI, true);
  if (TrainMovementScript* train = TrainMovementScript::Instance()) train->OpenDoor();
  OnStationLeaveTrain();
  // LastStation is passed at middle stops too, as the sequence treats both the same. After 3 s it
  // ends in CheckForLevelComplete(), which looks at the stops left.
  ieRequestToDoorButton(kStationDoorSeconds, true, State::LastStation);
}

void GamePlayManager::OnStationStopEndless() {
  cameraOldTag = iCameraCurrentView;
  SetWarningText("Station Reached", kGreen, 0);
  SetCameraBasedOnTag(4);
  GlobalVariables::mGameState = State::Station;
  HoldTrain(true);
  if (TrainMovementScript* train = TrainMovementScript::Instance()) train->OpenDoor();
  OnStationReached();
  GameTimerHandler* timer = GameTimerHandler::Instance();
  // A clock that still runs means the station was reached in time. It is stopped after paying, so
  // the bonus is not paid again before CheckForLevelComplete() restarts it on departure.
  if (timer && timer->isTimmerUpdate) {
    rh::Log::info("Reached in Time");
    SetWarningText("+" + std::to_string(kEndlessStationBonus) + " Coins", kWhite, 0);
    // The coins go both to the count kept in memory and, in the line below, to the balance in the
    // preferences.
    if (GameManager* manager = GameManager::Instance()) manager->totalCoins += kEndlessStationBonus;
    CoinBalance(world().prefs()).add(kEndlessStationBonus);
    timer->isTimmerUpdate = false;
  }
  // No door sequence here: the endless stop lasts a fixed 6 s and then takes the same way out as a
  // level's middle station.
  invoke("CheckForLevelComplete", kEndlessStationSeconds);
}

void GamePlayManager::CheckForLevelComplete() {
  rh::Log::info(" Level Complete");
  rh::Preferences& prefs = world().prefs();
  prefs.setInt(kRateCounterKey, prefs.getInt(kRateCounterKey) + 1);
  // Comes first, for both ways out: the drag is taken off whether the train goes on or the level
  // is over.
  HoldTrain(false);
  const LevelInfo* info = FirstLevelInfo();
  // Reads the count that was already lowered on arrival, so 1 here means one more station to come
  // and 0 means the level is done.
  if (GlobalVariables::isEndlessMode || (info && info->_LevelStop > 0)) {
    // Needs the index of the station being left; GoAgain() raises it a second later.
    RequestToHideStationObject(_iCurrentStationIndex);
    SetCameraBasedOnTag(cameraOldTag);
    ShowCanvas(_GamePlayUI, true);
    ShowCanvas(_CatchTrainUI, false);
    if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = true;
    GlobalVariables::mGameState = State::GamePlay;
    // The message and the next station index wait a second, while the train can already be driven.
    invoke("GoAgain", kGoAgainSeconds);
    return;
  }
  if (auto* audio = rh::AudioManager::Instance()) {
    audio->StopMusic("PlayBg");
    audio->PlaySound("Win");
  }
  OnLevelCompleted();
}

void GamePlayManager::GoAgain() {
  _iCurrentStationIndex += 1;
  SetWarningText("Go Ahead for Next Station", kWhite, kGoAheadDelay);
  rh::Log::info("GoAgain");
}

// Retires a station after its stop. An endless run ignores the index and takes the pattern in use;
// a level uses its own list and ignores an index outside it.
void GamePlayManager::RequestToHideStationObject(int stationTriggerVal) {
  if (GlobalVariables::isEndlessMode) {
    // The station of the pattern in use, whatever the count says.
    PatternManager* patterns = PatternManager::Instance();
    PatternScript* pattern = patterns ? patterns->pattern(patterns->patternInUse()) : nullptr;
    if (!pattern) return;
    if (rh::Collider* volume = pattern->_stationInfo._StationTrigger.get()) volume->setEnabled(false);
    if (rh::GameObject* o = pattern->_stationInfo._StationStopPoint.get()) o->setActive(false);
    if (rh::GameObject* o = pattern->_stationInfo._StationRoadBlocker.get()) o->setActive(false);
    return;
  }
  LevelManager* level = LevelManager::Instance();
  if (!level || stationTriggerVal < 0 || static_cast<size_t>(stationTriggerVal) >= level->_stationCharacterInfo.size())
    return;
  StationCharacterInfo& station = level->_stationCharacterInfo[static_cast<size_t>(stationTriggerVal)];
  // With its volume off, the station cannot be entered again by the train as it pulls out.
  if (rh::Collider* volume = station._StationTrigger.get()) volume->setEnabled(false);
  if (rh::GameObject* o = station._StationStopPoint.get()) o->setActive(false);
  if (rh::GameObject* o = station._StationRoadBlocker.get()) o->setActive(false);
}

// Boards the first station's passengers. Each has a side of its own here, so the two lists are
// filled in step and entry i of one belongs to entry i of the other.
void GamePlayManager::OnStationCatchTrain() {
  LevelManager* level = LevelManager::Instance();
  if (!level) return;
  std::vector<rh::ObjectRef> passengers;
  std::vector<bool> sides;
  for (const StationCharacter& c : level->_characterInStation) {
    passengers.push_back(c._Character);
    sides.push_back(c.isStationObjectOnLeftSide);
  }
  Board(passengers, sides, true);
}

// Boards the people waiting at the current stop: those of the pattern in use in an endless run,
// otherwise those of the station at _iCurrentStationIndex. Nobody moves if there is no train, no
// such station, an empty list or no door point on the platform's side.
void GamePlayManager::OnStationReached() {
  LevelManager* level = LevelManager::Instance();
  TrainMovementScript* train = TrainMovementScript::Instance();
  if (!train) return;
  const std::vector<CharacterInfo>* waiting = nullptr;
  if (GlobalVariables::isEndlessMode) {
    PatternManager* patterns = PatternManager::Instance();
    if (PatternScript* pattern = patterns ? patterns->pattern(patterns->patternInUse()) : nullptr)
      waiting = &pattern->_characterInfo;
  } else if (level && _iCurrentStationIndex >= 0 &&
             static_cast<size_t>(_iCurrentStationIndex) < level->_stationCharacterInfo.size()) {
    waiting = &level->_stationCharacterInfo[static_cast<size_t>(_iCurrentStationIndex)]._characterInStation;
  }
  if (!waiting) return;
  const auto& doors = mb_IsStationLeftSide ? train->_LeftSideDoorPoints : train->_RightSideDoorPoints;
  const auto& list = *waiting;
  if (list.empty() || doors.empty()) return;
  std::vector<rh::ObjectRef> passengers;
  for (const CharacterInfo& c : list) passengers.push_back(c._Character);
  // One platform side holds for the whole stop, so the same flag is repeated for all passengers.
  Board(passengers, std::vector<bool>(passengers.size(), mb_IsStationLeftSide), false);
}

// Sends the passengers to their doors and has them hidden 3 s later. leftSide must have an entry
// for each passenger, as it is read by the same index. Several passengers may pick the same door
// point.
void GamePlayManager::Board(const std::vector<rh::ObjectRef>& passengers, const std::vector<bool>& leftSide,
                            bool stopWaypoints) {
  TrainMovementScript* train = TrainMovementScript::Instance();
  for (size_t i = 0; i < passengers.size(); ++i) {
    rh::GameObject* p = passengers[i].get();
    if (!p) continue;
    // A mover still following its own route would pull against the walk to the door.
    if (stopWaypoints)
      if (auto* mover = p->getComponent<rh::WaypointMover>()) mover->Stop();
    const std::vector<rh::ObjectRef> none;
    const auto& doors = !train ? none : leftSide[i] ? train->_LeftSideDoorPoints : train->_RightSideDoorPoints;
    // The nearest door point of that side; none within reach, no walk.
    const rh::Vec3 from = p->transform().position();
    // Starting from the reach makes the limit part of the search: a point 1000 or more away never
    // beats it and nearest stays null.
    float best = kWalkReach;
    const rh::GameObject* nearest = nullptr;
    for (const rh::ObjectRef& d : doors) {
      const rh::GameObject* point = d.get();
      if (!point) continue;
      const float distance = glm::distance(from, point->transform().position());
      if (distance < best) {
        best = distance;
        nearest = point;
      }
    }
    if (nearest) WalkTo(*p, nearest->transform().position(), kBoardingDelay, true);
  }
  if (GameManager* manager = GameManager::Instance()) manager->isCharaterAnimationEnable = false;
  // The whole list goes in, so passengers who found no door within reach disappear too.
  startSequence(HideBoarded(passengers));
}

// The list is taken by value on purpose: the coroutine goes on after Board() and its caller have
// returned, when their own list no longer exists.
rh::Sequence GamePlayManager::HideBoarded(std::vector<rh::ObjectRef> passengers) {
  co_await rh::waitSeconds(kBoardedHideSeconds);
  rh::TweenSystem& tweens = rh::TweenSystem::install(world());
  for (const rh::ObjectRef& ref : passengers) {
    rh::GameObject* p = ref.get();
    if (!p) continue;
    // A long walk may still be going on. At 0.5 s a unit, starting after 0.1 s, 3 s are enough for
    // (3 - 0.1) / 0.5 = 5.8 units; a tween beyond that is stopped before its passenger is hidden.
    if (tweens.hasTween(*p)) tweens.stopAll(*p);
    p->setActive(false);
  }
}

void GamePlayManager::OnStationLeaveTrain() {
  rh::Log::info("OnStationLeaveTrain");
  // The clock stands still during the stop and is restarted by CheckForLevelComplete() when the
  // train goes on. This comes before the checks below, so it holds even if nobody gets off.
  if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = false;
  LevelManager* level = LevelManager::Instance();
  TrainMovementScript* train = TrainMovementScript::Instance();
  if (!level || !train) return;
  for (size_t i = 0; i < level->_Characters.size(); ++i) {
    const LeaveCharacters& c = level->_Characters[i];
    const rh::GameObject* templ = c._Character.get();
    const auto& doors = c.isLeftSide ? train->_LeftSideDoorPoints : train->_RightSideDoorPoints;
    // Entry i gets off at door i of its side. Entries beyond that side's door points are passed
    // over.
    const rh::GameObject* door = i < doors.size() ? doors[i].get() : nullptr;
    if (!templ || !door) continue;
    // A copy walks off and the template stays where it is, ready to be used again at the next
    // stop.
    rh::GameObject& passenger = world().instantiate(*templ);
    passenger.setActive(true);
    passenger.transform().setPositionAndRotation(door->transform().position(), door->transform().rotation());
    const rh::GameObject* end = c._EndPoint.get();
    // Without an end point, or with one 1000 or more away, the passenger is still created but
    // remains standing at the door.
    if (!end) continue;
    const rh::Vec3 target = end->transform().position();
    if (glm::distance(passenger.transform().position(), target) < kWalkReach) WalkTo(passenger, target, 0, false);
  }
  if (GameManager* manager = GameManager::Instance()) manager->isCharaterAnimationEnable = false;
}

void GamePlayManager::WalkTo(rh::GameObject& passenger, const rh::Vec3& target, float delay, bool clearStates) {
  if (auto* animator = passenger.getComponent<rh::CharacterAnimator>()) {
    if (clearStates) animator->ClearStates();
    animator->SetWalking(true);
  }
  // The time grows with the distance, which together with the linear ease gives the same steady
  // pace on any walk: 4 units take 2 s, 10 take 5 s.
  const float seconds = kSecondsPerUnit * glm::distance(passenger.transform().position(), target);
  auto walk = rh::TweenRequest::moveTo(passenger, target, seconds);
  walk.delay = delay;
  walk.ease = rh::Ease::Linear;
  // Turns the passenger to face the way it walks.
  walk.orientToPath = true;
  walk.onComplete = "OnTargetComplete";
  rh::TweenSystem::install(world()).start(walk);
}

void GamePlayManager::OnTargetComplete() { rh::Log::info("OnTargetComplete"); }

// ---- driving --------------------------------------------------------------------------------

void GamePlayManager::UpdatedSpeed() {
  TrainMovementScript* train = TrainMovementScript::Instance();
  if (!train) return;
  // An endless run has no end to measure against.
  if (!GlobalVariables::isEndlessMode)
    if (PointerHandler* progress = PointerHandler::Instance(world())) progress->UpdateToProcess();
  const float s = train->m_fTrainSpeed;
  SoundController* sounds = SoundController::Instance();
  // The two flags make a sound start once on entering its band and not in every frame: fast from
  // 50 up, slow from 1 to 49. Between 49 and 50 neither applies, so a speed wavering there keeps
  // the sound it has.
  if (s >= 50 && !goingSpeed) {
    if (sounds) sounds->TrainFastSound();
    goingSpeed = true;
    goingSlow = false;
  } else if (s >= 1 && s <= 49 && !goingSlow) {
    if (sounds) sounds->TrainSlowSound();
    goingSlow = true;
    goingSpeed = false;
    // Set by the slow sound and used up by the idle one, so the idle sound starts once per halt.
    crowdSnd = true;
  } else if (s <= 0 && crowdSnd) {
    crowdSnd = false;
    if (sounds) sounds->playTrainidle();
    goingSlow = goingSpeed = false;
  }
  if (rh::Text* label = _gSpeed.get()) {
    // The cast drops the fraction, so 49.9 reads 49.
    const std::string digits = std::to_string(static_cast<long long>(s));
    if (LevelEnabler::TrainDirection == 1) {
      label->text = digits;
    } else {
      label->text = "R" + digits;
      // Standing still with the direction set to reverse counts as done. The branch at the end
      // repeats this for a scene without a speed label, so it does not depend on the display.
      if (s == 0) LevelEnabler::ReverseDone = true;
    }
    // Compares the exact speed and not the digits shown: at a limit of 60, a speed of 60.4 reads
    // 60 but already has the warning colour.
    label->setColor(s > static_cast<float>(train->m_iSpeedLimiterValue) ? _cColorForWaringText
                                                                           : _cColorForNormalText);
  } else if (LevelEnabler::TrainDirection != 1 && s == 0) {
    LevelEnabler::ReverseDone = true;
  }
}

void GamePlayManager::TouchHandler() { OnAccelerometerSlider(); }

void GamePlayManager::OnAccelerometerSlider() {
  rh::Slider* slider = _gAccelSlider.get();
  if (isTutorialCompletePopUpShow || !slider) return;
  // While a card is up the lever counts in the accelerator lesson alone; in the others
  // f_DiffInSpeed keeps its last value.
  if (IsInstructionAvlaiable && GlobalVariables::mInsState != e_INSTRUCTION_STATE::Accelration) return;
  f_DiffInSpeed = slider->value();
  // In reverse a lever below the middle counts as 0, so no negative value is passed on.
  if (LevelEnabler::TrainDirection == -1 && slider->value() <= 0) f_DiffInSpeed = 0;
  // The accelerator lesson is passed by pushing the lever past half.
  if (IsInstructionAvlaiable && f_DiffInSpeed > 0.5f) ChangeInstructionState(e_INSTRUCTION_STATE::Break);
}

void GamePlayManager::OnDirectionChangeSlider() {
  rh::Slider* slider = _gDirectionChangeSlider.get();
  if (isTutorialCompletePopUpShow || !slider || mDirectionToChange == eDIRECTION_TO_CHANGE::None) return;
  // Within 0.1 of the middle the slider counts as untouched, and a push to the side that was not
  // asked for is ignored. A push of 0.3 throws the switch if Right is wanted and does nothing if
  // Left is.
  const float v = slider->value();
  if ((v > 0.1f && mDirectionToChange == eDIRECTION_TO_CHANGE::Right) ||
      (v < -0.1f && mDirectionToChange == eDIRECTION_TO_CHANGE::Left))
    RequestToSwipe();
}

void GamePlayManager::RequestToResetDirectionChangeValue() {
  // The next swipe then takes the first switch of its list again.
  mi_DirectionChangeArrayVal = 0;
  if (PatternManager* patterns = PatternManager::Instance()) patterns->ApplyLook(patterns->nextPatternId);
}

void GamePlayManager::CalculateDirectionChange(eDIRECTION_TO_CHANGE swipedDirection) {
  if (swipedDirection == mDirectionToChange) RequestToSwipe();
}

// Throws the next switch in line, hides its first child object and moves the index on. The index
// rises even when the switch is missing or the list has run out, so one request uses up one entry.
void GamePlayManager::RequestToSwipe() {
  LevelManager* level = LevelManager::Instance();
  // Clamped before the cast, as a negative count would turn into a huge unsigned index.
  const size_t index = static_cast<size_t>(std::max(0, mi_DirectionChangeArrayVal));
  // The endless track throws the switches of the pattern in use while its list lasts.
  const std::vector<TrackInfo>* list = nullptr;
  if (GlobalVariables::isEndlessMode)
    if (PatternManager* patterns = PatternManager::Instance())
      if (PatternScript* pattern = patterns->pattern(patterns->patternInUse()); pattern && index < pattern->_scrTrackChange.size())
        list = &pattern->_scrTrackChange;
  // Also the way out for an endless run whose pattern has no entry at this index: the level's own
  // list is tried with the same index.
  if (!list && level) list = &level->_scrTrackChange;
  if (!list) return;
  const std::vector<TrackInfo>& switches = *list;
  if (index < switches.size()) {
    if (TrackChangeHandler* sw = switches[index].trackChanger.get()) {
      sw->OnChangeTrackClick();
      const auto& children = sw->transform().children();
      if (!children.empty()) children.front()->gameObject().setActive(false);
    }
  }
  // Cleared so that a slider still held over does not throw the following switch in the next
  // frame; ResetDirectionChangeValue() asks for a direction again.
  mDirectionToChange = eDIRECTION_TO_CHANGE::None;
  ++mi_DirectionChangeArrayVal;
}

// Announces the direction the coming switch needs; from then on the slider is watched for a push
// to that side.
void GamePlayManager::ResetDirectionChangeValue(eDIRECTION_TO_CHANGE changeInDirection) {
  mDirectionToChange = changeInDirection;
}

void GamePlayManager::SetSpeedLimit(int speedLimit) {
  // The label found last, while it is still the one a look-up would give:
  // a search of every object by name at every limit sign was a frame's
  // work twice over.
  const rh::Text* kept = _SpeedLimitText.get();
  rh::ObjectRef shown(kept ? &kept->gameObject() : nullptr);
  rh::GameObject* o = world().findKept(shown, "MaxSpeedText");
  _SpeedLimitText = o ? o->getComponent<rh::Text>() : nullptr;
  if (rh::Text* label = _SpeedLimitText.get()) label->text = std::to_string(speedLimit);
}

void GamePlayManager::SetWarningText(const std::string& _str, rh::Color _color, int delay) {
  rh::Text* label = _WarningText.get();
  if (!label) return;
  label->text = _str;
  rh::GameObject& o = label->gameObject();
  // Put back to its resting place before the height is read. Otherwise a message that follows
  // another would start from wherever the last one had risen to.
  if (auto* rt = o.getComponent<rh::RectTransform>()) rt->setAnchoredPosition3D({0, 0, 0});
  OnWarningTextYPosition = o.transform().position().y;
  auto rise = rh::TweenRequest::moveTo(o, {0, OnWarningTextYPosition + kWarningRise, 0}, kWarningSeconds);
  // Height alone is animated, so the zeros given for x and z in the target do not move the label
  // sideways.
  rise.axes = rh::kAxisY;
  rise.delay = static_cast<float>(delay);
  rise.ease = rh::Ease::Linear;
  rh::TweenSystem::install(world()).start(rise);
  label->setColor(_color);
  invoke("disableWaringingText", kWarningSeconds);
}

void GamePlayManager::disableWaringingText() {
  rh::Text* label = _WarningText.get();
  if (!label) return;
  label->text.clear();
  if (auto* rt = label->gameObject().getComponent<rh::RectTransform>()) rt->setAnchoredPosition3D({0, 0, 0});
}

void GamePlayManager::OnHornClick() {
  // One reward per request: the flag is cleared below, so further presses pay nothing until
  // OnResetHornBool(true) sets it again.
  if (!mb_HornEnabled) return;
  AddXP(kHornBonus);
  SetWarningText(std::to_string(kHornBonus) + "XP", kWhite, 0);
  mb_HornEnabled = false;
}

void GamePlayManager::OnResetHornBool(bool isEnable) {
  if (isEnable) {
    mb_HornEnabled = true;
    return;
  }
  // Still set at the end of the stretch means the horn was not sounded, which costs 100 XP. After
  // a press the flag is already clear and nothing is taken.
  if (mb_HornEnabled) {
    AddXP(-kHornPenalty);
    SetWarningText("- " + std::to_string(kHornPenalty) + "XP", kRed, 0);
  }
  mb_HornEnabled = false;
}

void GamePlayManager::OnSignalBroke() {
  AddXP(-kSignalPenalty);
  SetWarningText("Signal broke", kRed, 0);
}

// ---- XP ----------------------------------------------------------------------------------------

void GamePlayManager::AddXP(int amount) {
  // Penalties never take the count below 0.
  mi_XPPoint = std::max(0, mi_XPPoint + amount);
  // Stars follow at once, as a penalty can lower them just as a bonus can raise them. With 60 XP,
  // a broken signal leaves 0 and not -40.
  calculateStarsCountInUpdate();
}

void GamePlayManager::OnUpdatedXPValues() {
  mf_TimerToCalculateXP += world().time().deltaTime;
  // The timer is set back only when XP is paid. If the time is up while the train is too slow or
  // over the limit, it runs on, and the 5 XP come in the first frame with a speed above 10 and
  // within the limit.
  if (mf_TimerToCalculateXP < mf_TimerTargetToCalculateXP) return;
  TrainMovementScript* train = TrainMovementScript::Instance();
  if (!train) return;
  const float s = train->m_fTrainSpeed;
  if (s > 10 && s <= static_cast<float>(train->m_iSpeedLimiterValue)) {
    mf_TimerToCalculateXP = 0;
    mi_XPPoint += 5;
    calculateStarsCountInUpdate();
  }
}

void GamePlayManager::calculateStarsCountInUpdate() {
  if (rh::Text* label = _XPText.get()) label->text = std::to_string(mi_XPPoint);
  // Three stars, once reached, are kept whatever is deducted later. Below three the count is
  // worked out afresh, so a penalty can take a star back. The XP label above is refreshed in
  // either case.
  if (previousStarsCount > 2) return;
  int stars = 0;
  if (mi_XPPoint >= requiredXP3)
    stars = 3;
  else if (mi_XPPoint >= requiredXP2)
    stars = 2;
  else if (mi_XPPoint >= requiredXP1)
    stars = 1;
  // previousStarsCount is what the test above looks at next time, and unlockedStars is what
  // decides the coins and the stars stored.
  previousStarsCount = unlockedStars = stars;
}

// ---- helpers -------------------------------------------------------------------------------------

void GamePlayManager::SetToVisibleLayer(rh::Transform* trans) {
  if (!trans) return;
  if (auto* canvas = trans->gameObject().getComponent<rh::Canvas>()) canvas->setEnabled(true);
}

void GamePlayManager::SetToInVisibleLayer(rh::Transform* trans) {
  if (!trans) return;
  if (auto* canvas = trans->gameObject().getComponent<rh::Canvas>()) canvas->setEnabled(false);
}

// Switches the Canvas component and leaves the object itself active, so a hidden screen can still
// be found by name and its labels can be filled in before it shows. An object without a Canvas is
// not affected.
void GamePlayManager::ShowCanvas(const rh::ObjectRef& object, bool shown) {
  rh::GameObject* o = object.get();
  if (!o) return;
  if (shown)
    SetToVisibleLayer(&o->transform());
  else
    SetToInVisibleLayer(&o->transform());
}

void GamePlayManager::ShowCockpit(bool shown) {
  if (rh::GameObject* cab = Cockpit.get()) cab->setActive(shown);
}

void GamePlayManager::ReaimCamera() {
  if (auto* camera = CameraSmoothFollowWithRotation::Instance()) camera->SetTargetForCameraToFollow();
}

// ---- results ------------------------------------------------------------------------------------

int GamePlayManager::CoinsForStars(int stars) const {
  const LevelData* data = _scrLevelData.get();
  if (!data) return 0;
  switch (stars) {
    case 3: return data->mi_CoinReward3;
    case 2: return data->mi_CoinReward2;
    case 1: return data->mi_CoinReward1;
    default: return 0;
  }
}

void GamePlayManager::OnLevelCompleted() {
  // A scene with an end of its own is none of the numbered levels: it stores
  // no level's stars and pays no level's coins.
  if (levelEndPopUps) calculateStarsAndCoinsGained();
  // Runs for both kinds of scene. With the pop-up handles dropped in onStart(), it still hides the
  // controls and sets the state to LevelComplete.
  EnabledLevelCompletePopUp();
}

void GamePlayManager::calculateStarsAndCoinsGained() {
  // Everything the result stores is written here, together: the pop-up's
  // labels follow 0.9 s later, but a kill in between must not leave the
  // stars stored without the coins.
  coinsColledted = CoinsForStars(unlockedStars);
  const LevelResults::Completion c = LevelResults::storeCompletion(
      world().prefs(), GlobalVariables::iCurrentLevel, unlockedStars, coinsColledted, GlobalVariables::iTotalLevels);
  // The stored result decides both level numbers from here on, so they are taken back from it and
  // not counted up separately.
  GlobalVariables::iCurrentLevel = c.currentLevel;
  GlobalVariables::iNextLevelToUnlock = c.nextLevelToUnlock;
  if (c.unlocked) rh::Log::info("Unlocked" + std::to_string(c.nextLevelToUnlock));
  invoke("SetXPandStarsCount", kResultLabelsDelay);
}

void GamePlayManager::SetXPandStarsCount() {
  // No star still pays: the coins and the second record were stored so.
  if (coinsColledted == 0) {
    coinsColledted = LevelResults::kNoStarCoins;
    unlockedStars = LevelResults::kNoStarSecondRecord;
  }
  // The XP counts up at once and the coins start 0.3 s later, each for one second. The method
  // named last in the call writes the label.
  RequestToCounter(_LC_XP, 0, static_cast<float>(mi_XPPoint), kCounterSeconds, 0, "OnUpdateCompleteXP");
  RequestToCounter(_LC_Rewards, 0, static_cast<float>(coinsColledted), kCounterSeconds, 0.3f, "OnUpdateCompleteCoins");
  if (ButtonAnims* popUp = _LevelComplete.get())
    if (auto* stars = popUp->gameObject().getComponentInChildren<ResultStars>(true)) stars->Show(unlockedStars);
}

void GamePlayManager::EnabledLevelCompletePopUp() {
  if (ButtonAnims* popUp = _LevelComplete.get()) ShowCanvas(&popUp->gameObject(), true);
  ShowCanvas(_GamePlayUI, false);
  GlobalVariables::mGameState = State::LevelComplete;
  // The state is already LevelComplete when the animation starts, so a press on a button is routed
  // to the result pop-up.
  if (ButtonAnims* popUp = _LevelComplete.get()) popUp->CallAllAnims();
}

void GamePlayManager::OnLevelFailed() {
  rh::Log::info(" show fail " + enumName(GlobalVariables::mGameState));
  // Whoever reports a failure must set the state to LevelFailed first. In another state the call
  // is logged and dropped, with no coins stored and no pop-up.
  if (GlobalVariables::mGameState != State::LevelFailed) return;
  SetCameraBasedOnTag(10);
  if (auto* audio = rh::AudioManager::Instance()) {
    audio->StopMusic("PlayBg");
    audio->PlaySound("Fail");
  }
  GlobalVariables::mGameState = State::LevelFailed;
  // The stars reached up to the failure still decide the coins, which are stored before the pop-up
  // is due half a second later.
  coinsColledted = CoinsForStars(unlockedStars);
  LevelResults::storeFailure(world().prefs(), coinsColledted);
  invoke("EnableLevelFailedPopUp", kFailedPopUpDelay);
  mb_IsBreak = true;
}

void GamePlayManager::EnableLevelFailedPopUp() {
  // Checked again because half a second has gone by; if the state has changed in the meantime, the
  // pop-up stays away.
  if (GlobalVariables::mGameState != State::LevelFailed) return;
  rh::Log::info("EnableLevelFailedPopUp");
  RequestToCounter(_LF_Distance, 0, static_cast<float>(InGameDistance), kCounterSeconds, 0.5f, "OnUpdateDistance");
  RequestToCounter(_LF_Coins, 0, static_cast<float>(coinsColledted), kCounterSeconds, 1.f, "OnUpdateTotalCoin");
  if (ButtonAnims* popUp = _LevelFailed.get()) ShowCanvas(&popUp->gameObject(), true);
  ShowCanvas(_GamePlayUI, false);
  ShowCanvas(_CatchTrainUI, false);
  ShowCanvas(_HUDUI, false);
  GlobalVariables::mGameState = State::LevelFailed;
  // Has to be set before ShowAdsOnLevelFailed(), which copies it into the game state;
  // OnPlayOnClick() uses it as well to bring this pop-up back.
  _ExitState = State::LevelFailed;
  if (ButtonAnims* popUp = _LevelFailed.get()) popUp->CallAllAnims();
  ShowAdsOnLevelFailed();
}

void GamePlayManager::ShowAdsOnLevelFailed() {
  rh::Log::info(" Level Failed");
  GlobalVariables::mGameState = _ExitState;
}

// The label argument has no effect. The tween passes its running value to the method named in
// OnUpdateProcess, and that method writes the label, so the name must be one that
// registerMethods() adds.
void GamePlayManager::RequestToCounter(const rh::ObjectRef& /*textObject*/, float _from, float _to, float _time,
                                       float _delay, const std::string& OnUpdateProcess) {
  auto count = rh::TweenRequest::value(gameObject(), _from, _to, _time, OnUpdateProcess);
  count.delay = _delay;
  count.ease = rh::Ease::Linear;
  rh::TweenSystem::install(world()).start(count);
}

void GamePlayManager::OnUpdateDistance(float) {
  if (rh::Text* t = textOf(_LF_Distance)) t->text = std::to_string(mi_XPPoint) + "Km";
}

// The failed pop-up shows what this run paid, counting up to it.
void GamePlayManager::OnUpdateTotalCoin(float _value) {
  // Rounded to whole coins, so the count ends exactly on the sum paid even if the last value is a
  // hair off.
  if (rh::Text* t = textOf(_LF_Coins)) t->text = std::to_string(static_cast<int>(std::lround(_value)));
}

void GamePlayManager::OnUpdateInGame(float) {
  if (rh::Text* t = textOf(_LF_Coins)) t->text = std::to_string(coinsColledted);
}

void GamePlayManager::OnUpdateCompleteXP(float _value) {
  if (rh::Text* t = textOf(_LC_XP)) t->text = std::to_string(static_cast<int>(std::lround(_value))) + " Km";
}

void GamePlayManager::OnUpdateCompleteCoins(float _value) {
  if (rh::Text* t = textOf(_LC_Rewards)) t->text = std::to_string(static_cast<int>(std::lround(_value)));
}

void GamePlayManager::OnShowRatePopUp() {
  rh::Preferences& prefs = world().prefs();
  // Someone who has rated, or has turned the offer down for good, is not asked again; the result
  // pop-up then simply stays.
  if (prefs.getInt(GlobalVariables::_sRatingString) == 1 || prefs.getInt(GlobalVariables::_sRatingCancel) == 1) return;
  if (ButtonAnims* popUp = _LevelComplete.get()) ShowCanvas(&popUp->gameObject(), false);
  if (ButtonAnims* popUp = _RatePopUp.get()) {
    ShowCanvas(&popUp->gameObject(), true);
    popUp->CallAllAnims();
  }
  GlobalVariables::mGameState = State::Rate;
}

void GamePlayManager::OnRateClick() {
  rh::Preferences& prefs = world().prefs();
  // The mark that ends the prompts and the counter's rated value belong together, so they are
  // written as one group.
  prefs.writeTogether([&] {
    prefs.setInt(GlobalVariables::_sRatingString, 1);
    prefs.setInt(kRateCounterKey, kRatedCounter);
  });
  rh::LinkOpener::open(GameLinks::get().gameStorePage);
  CloseRatePopUp();
}

void GamePlayManager::OnCancelRateClick() {
  // Unlike putting it off, a refusal is remembered and ends the offers.
  world().prefs().setInt(GlobalVariables::_sRatingCancel, 1);
  CloseRatePopUp();
}

// Leaves both rating preferences as they are, so OnShowRatePopUp() can ask again another time.
void GamePlayManager::OnLaterClick() { CloseRatePopUp(); }

void GamePlayManager::CloseRatePopUp() {
  const rh::Transform* parent = transform().parent();
  const rh::Transform* popUpParent = _RatePopUp ? _RatePopUp->transform().parent() : nullptr;
  rh::Log::info((parent ? parent->gameObject().name() : std::string()) + " : " +
                (popUpParent ? popUpParent->gameObject().name() : std::string()));
  if (ButtonAnims* popUp = _RatePopUp.get()) ShowCanvas(&popUp->gameObject(), false);
  if (ButtonAnims* popUp = _LevelComplete.get()) ShowCanvas(&popUp->gameObject(), true);
  // The state goes back together with the pop-up, since buttons are routed by the state and not by
  // what is on screen.
  GlobalVariables::mGameState = State::LevelComplete;
}

void GamePlayManager::OnSharePopUp() {
  if (ButtonAnims* popUp = _LevelComplete.get()) ShowCanvas(&popUp->gameObject(), false);
  if (ButtonAnims* popUp = _SharePopUp.get()) {
    ShowCanvas(&popUp->gameObject(), true);
    popUp->CallAllAnims();
  }
  GlobalVariables::mGameState = State::Share;
}

// The way back from sharing: the result pop-up returns along with its state, and nothing is
// stored.
void GamePlayManager::OnShareCancelClick() {
  if (ButtonAnims* popUp = _SharePopUp.get()) ShowCanvas(&popUp->gameObject(), false);
  if (ButtonAnims* popUp = _LevelComplete.get()) ShowCanvas(&popUp->gameObject(), true);
  GlobalVariables::mGameState = State::LevelComplete;
}

void GamePlayManager::OnShareButtonInPopUpClick() { OnShareCancelClick(); }

// ---- buttons -------------------------------------------------------------------------------------

void GamePlayManager::OnButtonClick(const std::string& _str) {
  if (isTutorialCompletePopUpShow) return;
  // The same button name can mean different things in different states, so the current game state
  // goes along with the name and the route calls back into this object.
  LevelButtonRoutes::route(LevelButtonRoutes::director(), GlobalVariables::mGameState, _str, *this);
}
