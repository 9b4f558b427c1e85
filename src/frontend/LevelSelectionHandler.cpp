/*
 * Runs the level page as a small state machine. Tile taps, found by a ray in the update, and
 * interface buttons both end in OnButtonClick, where mPopUpState decides which names count; the
 * None state ignores them, which shuts out input during a change. Such changes are often delayed:
 * `_state` holds the next state and a timed ChangeState puts it in force. A chosen level's name is
 * left in a global and the loading page is opened. Unlocks and stars are kept in the preferences.
 */
#include "frontend/LevelSelectionHandler.h"

#include <charconv>

#include "audio/SoundController.h"
#include "cameras/LevelSelectionCamera.h"
#include "core/CoinBalance.h"
#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "play/LevelScenes.h"
#include "presentation/ButtonAnims.h"

namespace {

using State = e_POPUP_STATE;
using G = GlobalVariables;

void click() {
  if (SoundController* s = SoundController::Instance()) s->OnButtonClick();
}
void click2() {
  if (SoundController* s = SoundController::Instance()) s->OnButtonClick2();
}

// An index past the end gives null, so the picture lists may be shorter than the level list.
template <class T>
T* at(const std::vector<rh::Ref<T>>& v, size_t i) {
  return i < v.size() ? v[i].get() : nullptr;
}
std::string pick(const std::vector<std::string>& looks, size_t i) { return i < looks.size() ? looks[i] : ""; }

// The gates are levels 6, 11, 16 and so on up to 46; 51 fits the step but lies past the range.
bool isGateLevel(int level) { return level >= 6 && level <= 46 && (level - 1) % 5 == 0; }

}  // namespace

LevelSelectionHandler* LevelSelectionHandler::Instance() { return rh::InstanceOf<LevelSelectionHandler>::get(); }

// invoke names its methods by these strings, so a method it calls must be listed under exactly the
// name used there.
void LevelSelectionHandler::registerMethods(rh::Methods<LevelSelectionHandler>& m) {
  m.add("OnButtonClick", &LevelSelectionHandler::OnButtonClick);
  m.add("CallAnimAfterDelay", &LevelSelectionHandler::CallAnimAfterDelay);
  m.add("showAutoPopup", &LevelSelectionHandler::showAutoPopup);
  m.add("ChangeState", &LevelSelectionHandler::ChangeState);
  m.add("ChangeStaterate", &LevelSelectionHandler::ChangeStaterate);
  m.add("ShowPopUp", &LevelSelectionHandler::ShowPopUp);
  m.add("setLevelDetailsAfterDelay", &LevelSelectionHandler::setLevelDetailsAfterDelay);
  m.add("CallLevelSelectionAfterDelay", &LevelSelectionHandler::CallLevelSelectionAfterDelay);
  m.add("OnBackclick", &LevelSelectionHandler::OnBackclick);
  m.add("OnShowRatePopUp", &LevelSelectionHandler::OnShowRatePopUp);
  m.add("OnClickPlayGame", &LevelSelectionHandler::OnClickPlayGame);
}

// A copied page must refer to its copied parts, so the references are passed through the clone
// map. A new reference field has to be added here too.
void LevelSelectionHandler::onCloned(const rh::CloneMap& map) {
  for (auto* v : {&_Levels, &_LevelNumber, &_PlayBtn})
    for (auto& r : *v) r = map.map(r);
  myRectTransform = map.map(myRectTransform);
  _LevelPageUI = map.map(_LevelPageUI);
  AllLevels_obj = map.map(AllLevels_obj);
  _cameraScr = map.map(_cameraScr);
  _UnlockPopUp = map.map(_UnlockPopUp);
  _RatePopUp = map.map(_RatePopUp);
}

int LevelSelectionHandler::unlockedCount() const { return world().prefs().getInt(G::sTotalUnlockedLevels); }

void LevelSelectionHandler::onCreate() {
  rh::Preferences& prefs = world().prefs();
  // Written only when the key is missing: a new player starts with level 1 open, and saved
  // progress is left alone.
  if (!prefs.hasKey(G::sTotalUnlockedLevels)) prefs.setInt(G::sTotalUnlockedLevels, 1);
  G::iNextLevelToUnlock = prefs.getInt("NextLevelToUnlock");
}

void LevelSelectionHandler::onStart() {
  G::mCurrentScene = eCURRENT_SCENE::LevelSelection;
  inRatePop = false;
  // The timers only queue work, so SetLockForImages below has already decided whether the unlock
  // pop-up is due when CallAnimAfterDelay reads that flag 0.1 s later.
  invoke("CallAnimAfterDelay", 0.1f);
  SetLockForImages();
  invoke("showAutoPopup", 0.5f);
  const int c = unlockedCount();
  // The offset list is indexed by the unlocked count; a count outside it leaves the strip where it
  // is.
  if (rh::RectTransform* strip = myRectTransform.get())
    if (c >= 0 && static_cast<size_t>(c) < LevelPosition.size())
      strip->setAnchoredPosition(strip->anchoredPosition() + rh::Vec2(static_cast<float>(LevelPosition[static_cast<size_t>(c)]), 0));
  rh::Log::info("unlockedNo " + std::to_string(c));
}

void LevelSelectionHandler::onDestroy() {
  // The pop-up's flag outlives the page; a page that is gone holds no pop-up.
  inRatePop = false;
}

// The flags decide and the objects follow them on each update, ahead of its early returns. Code
// that opens or closes a pop-up therefore sets a flag and leaves the object alone.
void LevelSelectionHandler::showPopUps() {
  if (rh::GameObject* o = _UnlockPopUp.get()) o->setActive(unlockPopUpShown_);
  if (rh::GameObject* o = _RatePopUp.get()) o->setActive(inRatePop);
}

void LevelSelectionHandler::onUpdate() {
  showPopUps();
  if (mPopUpState == State::LevelDetails) return;
  const rh::Input* in = rh::InputSystem::of(world());
  if (!in || !in->buttonDown(0)) return;
  const rh::Camera* camera = rh::Camera::main();
  rh::PhysicsSystem* physics = rh::PhysicsSystem::of(world());
  if (!camera || !physics) return;
  rh::RaycastHit hit;
  if (!physics->raycast(camera->screenPointToRay(in->pointerPosition(), in->screenSize()), hit) || !hit.gameObject)
    return;
  _currentLevelName = hit.gameObject->name();
  CheckClicks(_currentLevelName);
}

// A name is passed on if it contains Level anywhere. The click sounds for other objects hit as
// well, unless the rating pop-up is up.
void LevelSelectionHandler::CheckClicks(const std::string& name) {
  if (inRatePop) return;
  if (name.find("Level") != std::string::npos) OnButtonClick(name);
  click();
}

// ---- routing --------------------------------------------------------------------

void LevelSelectionHandler::OnButtonClick(const std::string& _str) {
  switch (mPopUpState) {
    case State::Levels:
      if (_str == "Back") {
        mPopUpState = State::None;
        click();
        invoke("OnBackclick", 0.5f);
      } else if (_str.find("Level") != std::string::npos) {
        OnLevelClick(_str);
        click2();
      } else if (_str == "MoreGames") {
        click();
      } else if (_str == "Endless") {
        // The endless track, through the loading page like any level; a
        // numbered level chosen later plays as itself.
        click2();
        // Set before the load starts, so a second tap has no effect.
        mPopUpState = State::None;
        G::sSceneToBeLoaded = kEndlessScene;
        rh::Log::info(G::sSceneToBeLoaded);
        LoadGameNow(G::sSceneToBeLoaded);
      }
      if (_str == "Button") {
        OnLevelClick("Level5");
        rh::Log::info("Level 1");
      }
      break;
    case State::LevelDetails:
      if (_str == "Close") {
        ClosePopUp();
        click();
      } else if (_str == "Play" || _str == "Buy5False") {
        click2();
        mPopUpState = State::None;
        G::sSceneToBeLoaded = "Level" + std::to_string(G::iCurrentLevel);
        world().prefs().setInt("CurrentLevel_Playerpref", G::iCurrentLevel);
        rh::Log::info(G::sSceneToBeLoaded);
        LoadGameNow(G::sSceneToBeLoaded);
      } else if (_str == "RateIt") {
        click2();
        mPopUpState = State::None;
        rh::Log::info("RateIt");
      }
      break;
    case State::UnlockUsingStarsPopUp:
      if (_str == "Cancel_star") {
        closeUnlockUsingStarsPopUp();
        click();
      } else if (_str == "UnlockUsingCoins") {
        OnUnlockUsingCoins();
        click();
      } else if (_str == "UnlockUsingStars") {
        OnUnlockUsingStars();
        click();
      }
      break;
    case State::ratepop:
      if (_str == "Cancel") {
        world().prefs().setInt(G::_sRatingCancel, 1);
        // CloseRatePopUp does not touch mPopUpState, so both answers set it back to Levels
        // themselves.
        mPopUpState = State::Levels;
        CloseRatePopUp();
      } else if (_str == "RateIt") {
        CloseRatePopUp();
        world().prefs().setInt(G::_sRatingString, 1);
        mPopUpState = State::Levels;
      }
      break;
    case State::None:
      break;
  }
}

void LevelSelectionHandler::OnLevelClick(const std::string& _str) {
  int n = 0;
  // Reads the digits after the first five characters: Level12 gives 12. The whole rest must be a
  // number, so Level5x, LevelStrip or a number too large for an int gives 0 and is refused below,
  // as is 8 when 7 levels are unlocked.
  if (_str.size() > 5) {
    const char* first = _str.data() + 5;
    const char* last = _str.data() + _str.size();
    auto [end, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || end != last) n = 0;
  }
  if (n > unlockedCount() || n <= 0) return;
  // A level the game does not have yet: its tile says so, and nothing starts.
  if (!world().hasScene("Level" + std::to_string(n))) {
    rh::Log::info("Level " + std::to_string(n) + " is coming soon");
    return;
  }
  rh::Log::info("OnLevelClick" + std::to_string(n));
  // Has to be set before PlayLevel, which builds the scene name from it.
  G::iCurrentLevel = n;
  mPopUpState = State::None;
  if (G::iCurrentLevel <= 0) G::iCurrentLevel = 1;
  invoke("ShowPopUp", 0.01f);
  PlayLevel();
}

void LevelSelectionHandler::PlayLevel() {
  click2();
  mPopUpState = State::None;
  G::sSceneToBeLoaded = "Level" + std::to_string(G::iCurrentLevel);
  world().prefs().setInt("CurrentLevel_Playerpref", G::iCurrentLevel);
  rh::Log::info(G::sSceneToBeLoaded);
  LoadGameNow(G::sSceneToBeLoaded);
}

// The argument is ignored: the target travels in G::sSceneToBeLoaded, which must be set first.
// OnClickPlayGame relies on the value left there.
void LevelSelectionHandler::LoadGameNow(const std::string& /*sceneName*/) { world().loadScene("LoadingPage"); }

void LevelSelectionHandler::OnClickPlayGame() { LoadGameNow(""); }

void LevelSelectionHandler::OnBackclick() {
  G::sSceneToBeLoaded = "TrainSelectionPage";
  world().loadScene("LoadingPage");
}

// ---- tiles and stars ----------------------------------------------------------------

void LevelSelectionHandler::SetLockForImages() {
  // With 4 unlocked and level 5 next, 5 is no gate and is opened and saved at once. With 5
  // unlocked and 6 next, the count stays at 5 and the unlock pop-up is flagged instead.
  int c = unlockedCount();
  const int p = G::iNextLevelToUnlock;
  if (c < p && c < G::iTotalLevels) {
    if (isGateLevel(p)) {
      isShowUnlockUsingStarsPopUp = true;
    } else {
      world().prefs().setInt(G::sTotalUnlockedLevels, p);
      c = p;
      isShowUnlockUsingStarsPopUp = false;
    }
  }
  SetUnlockedLevelCount(c);
}

void LevelSelectionHandler::SetUnlockedLevelCount(int totalUnlocked) {
  for (size_t i = 0; i < _Levels.size(); ++i) {
    // Index i stands for level i + 1: a count of 3 opens indexes 0 to 2.
    const bool open = static_cast<int>(i) < totalUnlocked;
    if (rh::Image* lock = at(_Levels, i)) {
      lock->gameObject().setActive(!open);
      if (!open) lock->sprite = pick(_ImageLockUnlock, 0);
    }
    if (rh::Image* number = at(_LevelNumber, i)) number->sprite = pick(_LevelNumberLockUnlock, open ? 1 : 0);
    if (rh::Image* play = at(_PlayBtn, i)) play->sprite = pick(_PlayBtnLockUnlock, open ? 1 : 0);
  }
  StarsCount();
  if (G::iCurrentLevel <= 0) G::iCurrentLevel = 1;
}

void LevelSelectionHandler::StarsCount() {
  // The total is summed afresh from each level's key, so repeated visits to the page do not count
  // stars twice.
  int sum = 0;
  for (int n = 1; n <= G::iTotalLevels; ++n) sum += world().prefs().getInt(G::StarsKeyForLevel(n));
  world().prefs().setInt(G::sTotalStarsGained, sum);
}

// ---- pop-ups ------------------------------------------------------------------------

void LevelSelectionHandler::CallAnimAfterDelay() {
  mPopUpState = State::None;
  if (isShowUnlockUsingStarsPopUp) {
    _state = State::UnlockUsingStarsPopUp;
    ShowUnlockPopUp();
    // Cleared because closing the pop-up calls this method again, and that time it must go on to
    // the levels.
    isShowUnlockUsingStarsPopUp = false;
  } else {
    _state = State::Levels;
    if (ButtonAnims* anims = _LevelPageUI.get()) anims->CallAllAnims();
  }
  invoke("ChangeState", 0.5f);
}

// `_state` is read when the timer fires, not when it was queued, so the last value written before
// then takes effect.
void LevelSelectionHandler::ChangeState() { mPopUpState = _state; }
void LevelSelectionHandler::ChangeStaterate() { mPopUpState = State::ratepop; }

void LevelSelectionHandler::showAutoPopup() {
  // With level 5 current and 8 unlocked nothing happens; with 5 current, 5 unlocked and 5 next,
  // level 5 starts. If gate 6 is next instead, OnLevelClick refuses it.
  if (G::iCurrentLevel < unlockedCount() || inRatePop) return;
  mPopUpState = State::Levels;
  OnButtonClick("Level" + std::to_string(G::iNextLevelToUnlock));
}

// Two half-second steps: the page animates out, setLevelDetailsAfterDelay names the next state and
// ChangeState applies it. ClosePopUp leads back to Levels in the same two steps.
void LevelSelectionHandler::ShowPopUp() {
  mPopUpState = State::None;
  if (ButtonAnims* anims = _LevelPageUI.get()) anims->ReverseAll();
  invoke("setLevelDetailsAfterDelay", 0.5f);
}

void LevelSelectionHandler::setLevelDetailsAfterDelay() {
  _state = State::LevelDetails;
  invoke("ChangeState", 0.5f);
}

void LevelSelectionHandler::ClosePopUp() {
  if (LevelSelectionCamera* camera = _cameraScr.get()) camera->ChangeCameraToNormalMode();
  mPopUpState = State::None;
  invoke("CallLevelSelectionAfterDelay", 0.5f);
}

void LevelSelectionHandler::CallLevelSelectionAfterDelay() {
  _state = State::Levels;
  if (ButtonAnims* anims = _LevelPageUI.get()) anims->CallAllAnims();
  invoke("ChangeState", 0.5f);
}

void LevelSelectionHandler::ShowUnlockPopUp() {
  DisablePages(false, false, false, false, false, false, false);
  mPopUpState = State::UnlockUsingStarsPopUp;
  unlockPopUpShown_ = true;
  if (ButtonAnims* anims = _LevelPageUI.get()) anims->ReverseAll();
}

void LevelSelectionHandler::closeUnlockUsingStarsPopUp() {
  rh::Log::info("close unlock stars ");
  EnablePages();
  unlockPopUpShown_ = false;
  invoke("CallAnimAfterDelay", 0.5f);
}

void LevelSelectionHandler::OnUnlockUsingCoins() {
  const auto gate = G::GateForUnlockedCount(unlockedCount());
  if (!gate) return;
  rh::Log::error("level to unlock aaa:  " + std::to_string(gate->level));
  // When the coins cannot be spent the pop-up closes and the unlocked count stays as it was.
  if (!CoinBalance(world().prefs()).spendIfEnough(gate->coins)) {
    closeUnlockUsingStarsPopUp();
    return;
  }
  world().prefs().setInt(G::sTotalUnlockedLevels, gate->level);
  closeUnlockUsingStarsPopUp();
  // Now equal to the saved count, the case in which SetLockForImages neither opens a level nor
  // flags the pop-up.
  G::iNextLevelToUnlock = gate->level;
  SetUnlockedLevelCount(gate->level);
}

void LevelSelectionHandler::OnUnlockUsingStars() {
  const auto gate = G::GateForUnlockedCount(unlockedCount());
  if (!gate) return;
  rh::Log::warning(std::to_string(G::iNextLevelToUnlock) + " level to unlock " + std::to_string(gate->level));
  // Stars are compared, not spent. Too few leave the pop-up open, unlike the coin path, which
  // closes it.
  if (world().prefs().getInt(G::sTotalStarsGained) < gate->stars) return;
  world().prefs().setInt(G::sTotalUnlockedLevels, gate->level);
  closeUnlockUsingStarsPopUp();
  G::iNextLevelToUnlock = gate->level;
  SetUnlockedLevelCount(gate->level);
}

void LevelSelectionHandler::OnShowRatePopUp() {
  if (world().prefs().getInt(G::_sRatingString) == 1) return;
  mPopUpState = State::ratepop;
  DisablePages(false, false, false, false, false, false, false);
  rh::Log::error("a rate enable----");
  // Sets the rating state a second time, which overrides a ChangeState queued earlier that fires
  // in between.
  invoke("ChangeStaterate", 0.5f);
  G::mGameState = eGAME_STATE::Rate;
  inRatePop = true;
}

void LevelSelectionHandler::CloseRatePopUp() {
  inRatePop = false;
  EnablePages();
  G::mGameState = eGAME_STATE::LevelComplete;
}

// Only the second and fifth flags have an effect: the second shows or hides the level page, the
// fifth the tiles. The other positions are accepted and ignored.
void LevelSelectionHandler::DisablePages(bool, bool Lpag, bool, bool, bool all_lvl, bool, bool) {
  if (ButtonAnims* anims = _LevelPageUI.get()) anims->gameObject().setActive(Lpag);
  if (rh::GameObject* tiles = AllLevels_obj.get()) tiles->setActive(all_lvl);
}

void LevelSelectionHandler::EnablePages() { DisablePages(true, true, true, true, true, true, true); }
