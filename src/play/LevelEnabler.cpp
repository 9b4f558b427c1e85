/*
 * Resets the driving direction at creation, then at scene start swaps the music, marks the scene
 * as gameplay and gives each button without a click listener one of two routers, chosen by its
 * canvas. A click that lands here first passes the check for the tutorial pop-up and then goes to
 * LevelButtonRoutes with the current game state. The director is looked up anew for each click,
 * and without one the click does nothing.
 */
#include "play/LevelEnabler.h"

#include <array>
#include <string>
#include <string_view>

#include "audio/SoundController.h"
#include "core/GlobalVariables.h"
#include "platform/audio/AudioManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvent.h"
#include "play/GamePlayManager.h"
#include "play/GameTimerHandler.h"
#include "play/LevelButtonRoutes.h"

namespace {

// The tutorial card's OK goes to the director's router: only that one ends the tutorial.
constexpr std::array<std::string_view, 5> kDirectorCanvases = {"GamePlayUICanvas", "Catch-LeaveTrain", "PausePopUp",
                                                               "RatePopUp", "Instructions"};

// The canvas an element sits on: its nearest ancestor with a canvas.
const rh::GameObject* canvasOf(const rh::GameObject& element) {
  // The walk starts at the element itself, so a button that carries a canvas of its own is judged
  // by that one.
  for (const rh::Transform* t = &element.transform(); t; t = t->parent())
    if (t->gameObject().getComponent<rh::Canvas>()) return &t->gameObject();
  return nullptr;
}

}  // namespace

LevelEnabler* LevelEnabler::Instance() { return rh::InstanceOf<LevelEnabler>::get(); }

void LevelEnabler::registerMethods(rh::Methods<LevelEnabler>& m) {
  m.add("OnButtonClick", &LevelEnabler::OnButtonClick);
  m.add("AutoShare", &LevelEnabler::AutoShare);
}

bool LevelEnabler::RoutedByDirector(const std::string& canvasName) {
  for (std::string_view c : kDirectorCanvases)
    if (c == canvasName) return true;
  return false;
}

void LevelEnabler::onCreate() {
  // Both values are static and outlive the level: without this reset, a run that ended in reverse
  // would start the next one at -1.
  ReverseDone = false;
  TrainDirection = 1;
  if (GlobalVariables::isEndlessMode)
    rh::Log::info("Endless Mode");
  else
    rh::Log::info("Level :" + std::to_string(GlobalVariables::iCurrentLevel));
}

void LevelEnabler::onStart() {
  if (auto* music = rh::AudioManager::Instance()) {
    music->StopMusic("MenuBg");
    music->PlayMusic("PlayBg");
  }
  SetDataObjects();
  WireButtons();
}

void LevelEnabler::SetDataObjects() { GlobalVariables::mCurrentScene = eCURRENT_SCENE::GamePlay; }

void LevelEnabler::WireButtons() {
  GamePlayManager* director = GamePlayManager::Instance();
  for (rh::Button* button : world().findObjectsOfType<rh::Button>(true)) {
    // A button the level bound to something of its own keeps that binding alone.
    if (button->listenerCount(rh::PointerEventType::Click) > 0) continue;
    const rh::GameObject* canvas = canvasOf(button->gameObject());
    // The choice is made once, at scene start. With no director at that moment, or for a button
    // that sits on no canvas, the listener is this router.
    if (director && canvas && RoutedByDirector(canvas->name()))
      button->listen(rh::PointerEventType::Click, *director, RH_METHOD(GamePlayManager, OnButtonClick));
    else
      button->listen(rh::PointerEventType::Click, *this, RH_METHOD(LevelEnabler, OnButtonClick));
  }
}

void LevelEnabler::OnButtonClick(const std::string& _str) {
  GamePlayManager* director = GamePlayManager::Instance();
  if (!director) return;
  const eGAME_STATE state = GlobalVariables::mGameState;
  // The tutorial-complete pop-up takes only its own button.
  if (state == eGAME_STATE::GamePlay && director->isTutorialCompletePopUpShow) {
    // While the pop-up is up, any other name that reaches this router is dropped before the
    // routing table sees it.
    if (_str != "tutorialContinue") return;
    // Timer and sound are optional here: the level continues even if neither exists.
    if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = true;
    if (SoundController* s = SoundController::Instance()) s->OnButtonClick();
    director->ContinueLevelAfterTutorial();
    return;
  }
  // These two states are only logged; their clicks still go through the table below.
  if (state == eGAME_STATE::LevelComplete) rh::Log::info("Level Enabler");
  if (state == eGAME_STATE::Instruction) rh::Log::info("Instruction");
  LevelButtonRoutes::route(LevelButtonRoutes::enabler(), state, _str, *director);
}

void LevelEnabler::AutoShare() {
  rh::Log::info("auto share?");
  if (GamePlayManager* director = GamePlayManager::Instance()) director->OnShareButtonInPopUpClick();
}
