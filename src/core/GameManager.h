#pragma once
// The long-lived keeper of the player's progress: writes the first-run values,
// holds the unlocked-trains record, buys trains for coins and counts the
// rewarded videos that unlock a train. The first one created lives across
// scene changes; a later copy destroys itself at the end of its first frame.
#include <functional>
#include <string>
#include <vector>

#include "core/Enumerations.h"
#include "platform/engine/Component.h"

class GameManager : public rh::Component {
  RH_COMPONENT(GameManager)

 public:
  static GameManager* Instance();

  // Filled in by the train selection page: refreshes that page when it is in
  // the running scene and does nothing otherwise. Called after every change
  // of the unlocked-trains record or of a video counter.
  static inline std::function<void()> RefreshTrainSelectionPage;

  // In-memory sound flags of the settings page; not stored.
  bool isMusicPause = false;
  bool isSoundPause = false;
  bool isCharaterAnimationEnable = false;
  // A copy of the coin balance taken at creation and after a purchase; the
  // stored balance (CoinBalance) is the true one.
  int totalCoins = 0;
  int bestDistance = 0;
  rh::Transform* myTransform = nullptr;
  // One "1" (unlocked) or "0" per train, in train order.
  std::vector<std::string> TRAINS;
  std::string allTrainIDs;
  std::vector<std::string> currentTrainIDs;

  void onCreate() override;

  void GetFromPreferences();
  void SetToPreferences();
  void SetInitialValueToPreference();
  void GetCurrentValueFromDB();
  void SetCurrentValueToDB(int pIndex, GAME_STATE _gState);
  void RequestToBuyTrain(int buyCost, int _trainID, GAME_STATE _gState);
  void CheckVideoCounter(int _trainID, GAME_STATE _gState);
  void RegisterGameStates();
  void MainMenu() {}

  // Whether the record marks train `index` unlocked; false for an index the
  // record does not reach.
  bool IsTrainUnlocked(int index) const;

 private:
  bool inRecord(int index) const { return index >= 0 && static_cast<size_t>(index) < TRAINS.size(); }
  static void refreshTrainSelectionPage();
};
