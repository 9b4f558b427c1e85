#include "core/GameManager.h"

#include <climits>
#include <string>
#include <vector>

#include "core/CoinBalance.h"
#include "core/GameStates.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"

namespace {
const std::string kFirstRunMarker = "PlayerPref";
const std::string kTrains = "TRAINS";
const std::string kVideoCountPrefix = "VideoCountTrain";

struct FirstRunValue {
  const char* key;
  int value;
};
// Written in this order, all in one transaction.
constexpr FirstRunValue kFirstRunValues[] = {
    {"TutorialComplete", 0}, {"sTotalCoinsAvaliable", 2500}, {"bestDistance", 0}, {"PlayerPref", -1},
    {"VideoCountTrain0", 0}, {"VideoCountTrain1", 5},        {"VideoCountTrain2", 6}, {"VideoCountTrain3", 7},
    {"VideoCountTrain4", 8}, {"RateUs", 0},                  {"YouTube", 0},          {"CurrentTrain", 0},
};
}  // namespace

GameManager* GameManager::Instance() { return rh::InstanceOf<GameManager>::get(); }

void GameManager::onCreate() {
  rh::claimKeepAlive(*this);
  // A copy that has just marked itself for destruction still loads, as the
  // live one did.
  myTransform = &transform();
  RegisterGameStates();
  GetFromPreferences();
  world().setKeepScreenAwake(true);
}

void GameManager::RegisterGameStates() {
  GameStates::RegisterStates(GAME_STATE::MAIN_MENU, CurrentState::Of(*this, &GameManager::MainMenu));
}

void GameManager::SetToPreferences() {
  rh::Preferences& prefs = world().prefs();
  // A marker that is set (not 0) and a store that has every first-run key is
  // the usual start. Otherwise only what is missing is written: a store cut
  // short by an older first start, or whose marker holds no usable number,
  // keeps every value it has.
  const bool markerSet = prefs.getInt(kFirstRunMarker) != 0;
  std::vector<const FirstRunValue*> missing;
  bool anyPresent = false;
  for (const FirstRunValue& v : kFirstRunValues) {
    const bool present = prefs.hasKey(v.key) && (v.key != kFirstRunMarker || markerSet);
    if (!present) missing.push_back(&v);
    anyPresent |= prefs.hasKey(v.key);
  }
  if (missing.empty()) return;
  prefs.writeTogether([&] {
    for (const FirstRunValue* v : missing) prefs.setInt(v->key, v->value);
  });
  if (!anyPresent) {
    rh::Log::info("First-run progress values written");
    return;
  }
  std::string names;
  for (const FirstRunValue* v : missing) names += (names.empty() ? "\"" : ", \"") + std::string(v->key) + "\"";
  rh::Log::warning("The progress store lacked " + names + ": wrote their first-run values and kept every other value");
}

void GameManager::GetFromPreferences() {
  // A first start writes its values and the first trains record together, so
  // a kill part-way leaves all of them or none.
  world().prefs().writeTogether([this] {
    SetToPreferences();
    if (world().prefs().hasKey(kTrains))
      GetCurrentValueFromDB();
    else
      SetInitialValueToPreference();
  });
  totalCoins = CoinBalance(world().prefs()).balance();
  bestDistance = world().prefs().getInt("bestDistance");
}

namespace {
// Every entry followed by "#", then the trailing "#"s dropped.
std::string joinRecord(const std::vector<std::string>& entries) {
  std::string s;
  for (const auto& e : entries) s += e + "#";
  while (!s.empty() && s.back() == '#') s.pop_back();
  return s;
}
}  // namespace

void GameManager::SetInitialValueToPreference() {
  TRAINS.push_back("1");
  for (int i = 1; i < 5; ++i) TRAINS.push_back("0");
  allTrainIDs = joinRecord(TRAINS);
  world().prefs().setString(kTrains, allTrainIDs);
}

void GameManager::GetCurrentValueFromDB() {
  TRAINS.clear();
  if (!world().prefs().hasKey(kTrains)) return;
  allTrainIDs = world().prefs().getString(kTrains);
  // Every "#" splits, so empty pieces are kept.
  currentTrainIDs.clear();
  size_t from = 0;
  for (;;) {
    const size_t hash = allTrainIDs.find('#', from);
    currentTrainIDs.push_back(allTrainIDs.substr(from, hash == std::string::npos ? std::string::npos : hash - from));
    if (hash == std::string::npos) break;
    from = hash + 1;
  }
  TRAINS.insert(TRAINS.end(), currentTrainIDs.begin(), currentTrainIDs.end());
}

void GameManager::SetCurrentValueToDB(int pIndex, GAME_STATE _gState) {
  if (_gState != GAME_STATE::TRAIN_SELECTION) return;
  if (!inRecord(pIndex)) {
    rh::Log::warning("Train " + std::to_string(pIndex) + " is not in the unlocked-trains record \"" +
                     joinRecord(TRAINS) + "\"; nothing unlocked");
    return;
  }
  TRAINS[static_cast<size_t>(pIndex)] = "1";
  allTrainIDs = joinRecord(TRAINS);
  world().prefs().setString(kTrains, allTrainIDs);
  refreshTrainSelectionPage();
}

void GameManager::RequestToBuyTrain(int buyCost, int _trainID, GAME_STATE _gState) {
  CoinBalance coins(world().prefs());
  if (coins.balance() < buyCost) {
    rh::Log::info("Sorry");
    return;
  }
  // Paying for a train the record cannot hold would take the coins for nothing.
  if (_gState == GAME_STATE::TRAIN_SELECTION && !inRecord(_trainID)) {
    rh::Log::warning("Train " + std::to_string(_trainID) + " is not in the unlocked-trains record \"" +
                     joinRecord(TRAINS) + "\"; purchase cancelled, no coins taken");
    return;
  }
  totalCoins = coins.balance();
  rh::Log::info("Train buy Successful");
  coins.spendIfEnough(buyCost);
  totalCoins = coins.balance();
  SetCurrentValueToDB(_trainID, _gState);
}

void GameManager::CheckVideoCounter(int _trainID, GAME_STATE _gState) {
  rh::Preferences& prefs = world().prefs();
  const std::string key = kVideoCountPrefix + std::to_string(_trainID);
  const int before = prefs.getInt(key);
  prefs.setInt(key, before == INT_MIN ? before : before - 1);
  rh::Log::info("Check Current Count " + std::to_string(prefs.getInt(key)));
  refreshTrainSelectionPage();
  if (before == 1) SetCurrentValueToDB(_trainID, _gState);
}

bool GameManager::IsTrainUnlocked(int index) const {
  return inRecord(index) && TRAINS[static_cast<size_t>(index)] == "1";
}

void GameManager::refreshTrainSelectionPage() {
  if (RefreshTrainSelectionPage) RefreshTrainSelectionPage();
}
