/*
 * Runs the train selection page around one shared index, GlobalVariables::i_CurrentTrainSelected.
 * A click plays its sound, waits kClickPause and then reaches OnClickComplete; an arrow moves the
 * index and calls OnButtonClickForTrainChange, which redraws the page through ResetData and
 * schedules the camera move. Purchases and video counts are left to GameManager, which gets back
 * to the page through the RefreshTrainSelectionPage hook, set in onCreate and cleared in
 * onDestroy. Play and back set their stored values before the next scene is loaded.
 */
#include "frontend/TrainSelectionHandler.h"

#include "audio/SoundController.h"
#include "cameras/TrainSelectionCamera.h"
#include "core/CoinBalance.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/GlobalVariables.h"
#include "core/LinkOpener.h"
#include "frontend/SelectionTrainScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"

namespace {

void show(const rh::ObjectRef& o, bool shown) {
  if (rh::GameObject* g = o.get()) g->setActive(shown);
}

}  // namespace

TrainSelectionHandler* TrainSelectionHandler::Instance() { return rh::InstanceOf<TrainSelectionHandler>::get(); }

// invoke is given its target as one of these names, so the strings used for the camera steps and
// for unlockfbtrain have to match the ones registered here.
void TrainSelectionHandler::registerMethods(rh::Methods<TrainSelectionHandler>& m) {
  m.add("OnClick", &TrainSelectionHandler::OnClick);
  m.add("SetCameraToCurrentlySelectedTrain", &TrainSelectionHandler::SetCameraToCurrentlySelectedTrain);
  m.add("enableCameraTouched", &TrainSelectionHandler::enableCameraTouched);
  m.add("unlockfbtrain", &TrainSelectionHandler::unlockfbtrain);
  m.add("YoutubeSubcribe", &TrainSelectionHandler::YoutubeSubcribe);
  m.add("CheckWatchVideo", &TrainSelectionHandler::CheckWatchVideo);
}

void TrainSelectionHandler::onCloned(const rh::CloneMap& map) {
  _cameraScr = map.map(_cameraScr);
  for (auto& s : _selectionTrainScrs) s = map.map(s);
  for (auto& o : TEX_TRAIN_INFO) o = map.map(o);
  for (rh::ObjectRef* o : {&BTN_LEFT_ARROW, &BTN_RIGHT_ARROW, &BTN_BUY, &TEX_OR, &BTN_PLAY, &BTN_WATCH_VIDEO, &TEX_LOCK})
    *o = map.map(*o);
  _totalCoins = map.map(_totalCoins);
  _trainCost = map.map(_trainCost);
  _noOfVideoToWatch = map.map(_noOfVideoToWatch);
}

// Reads the stored balance rather than GameManager's totalCoins. It runs on every update, so a
// number ResetData writes to the label lasts only until the next one.
void TrainSelectionHandler::showStoredCoins() {
  if (rh::Text* t = _totalCoins.get()) t->text = std::to_string(CoinBalance(world().prefs()).balance());
}

void TrainSelectionHandler::onCreate() {
  showStoredCoins();
  rh::Log::info("train selection page " + std::to_string(CoinBalance(world().prefs()).balance()));
  // The progress keeper refreshes this page after every unlock or video count.
  GameManager::RefreshTrainSelectionPage = [] {
    if (TrainSelectionHandler* page = TrainSelectionHandler::Instance()) page->ResetData();
  };
}

// The hook is static and would otherwise outlive the page.
void TrainSelectionHandler::onDestroy() { GameManager::RefreshTrainSelectionPage = nullptr; }

void TrainSelectionHandler::onEnable() {
  showStoredCoins();
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::TrainSelection;
  OnButtonClickForTrainChange();
}

void TrainSelectionHandler::onUpdate() { showStoredCoins(); }

// The buttons change at once, the camera is sent off with delay 0, and mb_IsCameraRotationEnable
// stays false until enableCameraTouched runs with delay 1.
void TrainSelectionHandler::OnButtonClickForTrainChange() {
  ResetData();
  mb_IsCameraRotationEnable = false;
  invoke("SetCameraToCurrentlySelectedTrain", 0);
  invoke("enableCameraTouched", 1);
}

void TrainSelectionHandler::SetCameraToCurrentlySelectedTrain() {
  mb_IsCameraRotationEnable = false;
  const int i = GlobalVariables::i_CurrentTrainSelected;
  TrainSelectionCamera* camera = _cameraScr.get();
  // The range check comes before the cast, because a negative index would turn into a huge size_t.
  SelectionTrainScript* train = i >= 0 && i < trainCount() ? _selectionTrainScrs[static_cast<size_t>(i)].get() : nullptr;
  if (camera && train) camera->ChangeTrainCamera(train->TrainFrontViewCameraPos, train->TrainEngineTarget);
  ResetToOriginalPos();
}

void TrainSelectionHandler::enableCameraTouched() { mb_IsCameraRotationEnable = true; }

// Puts back the camera anchors beside the selected train, not its own. With 5 trains, selection 2
// resets 1 and 3, selection 0 resets 1, and selection 4 resets 3. The bounds check in the lambda
// also covers a lone train, where reset(1) has no target.
void TrainSelectionHandler::ResetToOriginalPos() {
  const int i = GlobalVariables::i_CurrentTrainSelected;
  const int n = GlobalVariables::iTotalTrainsAvalaiable;
  auto reset = [this](int k) {
    if (k >= 0 && k < trainCount())
      if (SelectionTrainScript* s = _selectionTrainScrs[static_cast<size_t>(k)].get()) s->ResetToOriginalPos();
  };
  if (i > 0 && i < n - 1) {
    reset(i - 1);
    reset(i + 1);
  } else if (i == 0) {
    reset(1);
  } else if (i == n - 1) {
    reset(n - 2);
  }
}

void TrainSelectionHandler::ResetData() {
  const int i = GlobalVariables::i_CurrentTrainSelected;
  GameManager* progress = GameManager::Instance();
  if (progress)
    if (rh::Text* t = _totalCoins.get()) t->text = std::to_string(progress->totalCoins);
  // Without a GameManager the train counts as locked, so the buy and video buttons show instead of
  // play.
  isPlayBtnEnable = progress && progress->IsTrainUnlocked(i);
  // Hidden straight away; lockSequence brings it back a moment later if the train is locked.
  show(TEX_LOCK, false);
  startSequence(lockSequence());
  show(BTN_PLAY, isPlayBtnEnable);
  show(BTN_BUY, !isPlayBtnEnable);
  show(TEX_OR, !isPlayBtnEnable);
  show(BTN_WATCH_VIDEO, !isPlayBtnEnable);
  if (rh::Text* t = _trainCost.get())
    t->text = i >= 0 && static_cast<size_t>(i) < TrainCost.size() ? std::to_string(TrainCost[static_cast<size_t>(i)]) : "";
  if (rh::Text* t = _noOfVideoToWatch.get())
    t->text = "WATCH " + std::to_string(world().prefs().getInt("VideoCountTrain" + std::to_string(i))) + " VIDEO TO UNLOCK";
  RequestToEnableObject(i);
  show(BTN_LEFT_ARROW, i > 0);
  // With 5 trains the right arrow shows for indices 0 to 3 and is hidden on the last, 4.
  show(BTN_RIGHT_ARROW, i <= trainCount() - 2);
}

rh::Sequence TrainSelectionHandler::lockSequence() {
  co_await rh::waitSeconds(0.1);
  // The field is read after the wait, so if the selection changed in the meantime the newest
  // result counts.
  show(TEX_LOCK, !isPlayBtnEnable);
}

void TrainSelectionHandler::RequestToEnableObject(int _currentID) {
  for (size_t k = 0; k < TEX_TRAIN_INFO.size(); ++k) show(TEX_TRAIN_INFO[k], static_cast<int>(k) == _currentID);
}

void TrainSelectionHandler::OnClick(const std::string& _click) { startSequence(ieOnClick(_click)); }

// Takes the name by value because the coroutine goes on after OnClick has returned, when a
// reference to its argument could dangle.
rh::Sequence TrainSelectionHandler::ieOnClick(std::string _click) {
  if (SoundController* sound = SoundController::Instance()) sound->OnButtonClick();
  co_await rh::waitSeconds(kClickPause);
  OnClickComplete(_click);
}

void TrainSelectionHandler::OnClickComplete(const std::string& _click) {
  // A reference to the global, so the arrows below change the selection itself.
  int& i = GlobalVariables::i_CurrentTrainSelected;
  GameManager* progress = GameManager::Instance();
  if (_click == "BTN_LEFT_ARROW") {
    // At either end the index stays put, but the page is still refreshed.
    if (i >= 1) --i;
    OnButtonClickForTrainChange();
  } else if (_click == "BTN_RIGHT_ARROW") {
    if (i < trainCount() - 1) ++i;
    OnButtonClickForTrainChange();
  } else if (_click == "BTN_BUY") {
    rh::Log::info("BTN_BUY :" + std::to_string(i));
    if (progress && i >= 0 && static_cast<size_t>(i) < TrainCost.size())
      progress->RequestToBuyTrain(TrainCost[static_cast<size_t>(i)], i, GAME_STATE::TRAIN_SELECTION);
    showStoredCoins();
  } else if (_click == "BTN_WATCH_VIDEO") {
    rh::Log::info("BTN_WATCH_VIDEO :" + std::to_string(i));
    if (progress) progress->CheckVideoCounter(i, GAME_STATE::TRAIN_SELECTION);
  } else if (_click == "BTN_UNLOCK_FB") {
    invoke("unlockfbtrain", 1);
    rh::Log::info("BTN_UNLOCK_FB");
  } else if (_click == "BTN_FREE_CASH") {
    rh::Log::info("BTN_FREE_CASH");
  } else if (_click == "BTN_PLAY") {
    world().prefs().setInt("CurrentTrain", i);
    startSequence(RequestToLoadNextScene(0, "LoadingPage", "LevelSelectionPage"));
  } else if (_click == "BTN_BACK") {
    // UIHandler::onStart opens the page with this id, and 0 is the main menu.
    GlobalVariables::iMenuEnableIndex = 0;
    startSequence(RequestToLoadNextScene(0, "GameUI", "GameUI"));
  }
}

rh::Sequence TrainSelectionHandler::RequestToLoadNextScene(float lTime, std::string levelName, std::string nextLevelLoad) {
  if (GameManager* progress = GameManager::Instance()) progress->isCharaterAnimationEnable = true;
  // Set before the load, so the value is in place when the new scene starts. For play, the scene
  // loaded is LoadingPage and this names LevelSelectionPage as the one to follow.
  GlobalVariables::sSceneToBeLoaded = nextLevelLoad;
  co_await rh::waitSeconds(lTime);
  world().loadScene(levelName);
}

// Goes through the normal purchase at price 0, for the train selected when this runs.
void TrainSelectionHandler::unlockfbtrain() {
  if (GameManager* progress = GameManager::Instance())
    progress->RequestToBuyTrain(0, GlobalVariables::i_CurrentTrainSelected, GAME_STATE::TRAIN_SELECTION);
  cancelInvoke("unlockfbtrain");
}

void TrainSelectionHandler::YoutubeSubcribe() {
  world().prefs().setInt("YouTube", 1);
  // The result of add goes straight to the label: 1200 coins become 6200 with the reward of 5000.
  const int balance = CoinBalance(world().prefs()).add(kSubscribeReward);
  if (rh::Text* t = _totalCoins.get()) t->text = std::to_string(balance);
  LinkOpener::open(world(), GameSettings::get().videoChannelLink);
}

// The same step as BTN_WATCH_VIDEO, but without the click sound and the pause.
void TrainSelectionHandler::CheckWatchVideo() {
  if (GameManager* progress = GameManager::Instance())
    progress->CheckVideoCounter(GlobalVariables::i_CurrentTrainSelected, GAME_STATE::TRAIN_SELECTION);
}
