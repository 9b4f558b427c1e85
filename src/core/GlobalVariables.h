#pragma once
// The game's shared state: static fields that every scene reads and writes
// directly. Values live for the whole run and carry over from one scene to the
// next; nothing here is saved (progress goes to the preferences store under
// the key names held here).
#include <array>
#include <optional>
#include <string>

#include "core/Enumerations.h"

// A gate of the level strip: the level it opens and what it costs.
struct GatePrice {
  int level;
  int coins;
  int stars;
};

class GlobalVariables {
 public:
  GlobalVariables() = delete;

  // ---- state ---------------------------------------------------------------
  static inline eGAME_STATE mGameState = eGAME_STATE::InitialDelay;
  // GamePlay, not Menu, until a scene says otherwise.
  static inline eCURRENT_SCENE mCurrentScene = eCURRENT_SCENE::GamePlay;
  static inline e_CAMERA_MODE mCameraMode = e_CAMERA_MODE::FreeHandView;
  static inline e_INSTRUCTION_TRIGGER mInsTrigger = e_INSTRUCTION_TRIGGER::NoTrigger;
  static inline e_INSTRUCTION_STATE mInsState = e_INSTRUCTION_STATE::NoInstruction;
  static inline e_INSTRUCTION_STATE mInsSubState = e_INSTRUCTION_STATE::CameraFreeHandMode;
  static inline std::string sSceneToBeLoaded = "GameUI";
  static inline bool isEndlessMode = false;
  static inline int iCurrentLevel = 1;
  static inline int iNextLevelToUnlock = 0;
  static inline int iTotalLevels = 30;
  static inline int iTotalTrainsAvalaiable = 5;
  static inline int i_CurrentTrainSelected = 0;
  static inline int iMenuEnableIndex = 0;
  // The route of the race the multiplayer page chose (1 to 3: its buttons "BTN_1".."BTN_3").
  static inline int iRaceRoute = 1;
  static inline bool isSinglePlayerMode = false;
  static inline std::string loadScene = "FreeMode-Unlimited";

  // ---- preference-key names -------------------------------------------------
  static inline const std::string sSoundsString = "CheckForSounds";
  static inline const std::string sTotalUnlockedLevels = "UnloackedLevelsCount";
  static inline const std::string sTotalStarsGained = "TotalStarsGainedInAllLevels";
  // Prefix: level n's best stars are under this name followed by n in decimal.
  static inline const std::string sStarsGainedInEachLevel = "StarsGainedInEachLevel";
  static inline const std::string _sRatingString = "DoneWithRating";
  static inline const std::string _sRatingCancel = "CanclRatingForCurrentGame";

  static std::string StarsKeyForLevel(int level) { return sStarsGainedInEachLevel + std::to_string(level); }

  // ---- gate prices ------------------------------------------------------------
  // One entry per gate, in gate order (levels 6, 11, ... 46); the level page
  // picks an entry by position from the unlocked-level count.
  static constexpr int kGateCount = 9;
  static inline std::array<int, kGateCount> iRequiredCoins = {10000,  25000,  50000,  100000, 150000,
                                                              200000, 250000, 300000, 350000};
  static inline std::array<int, kGateCount> iRequiredStars = {12, 23, 33, 42, 52, 65, 73, 82, 92};
  static inline int& iRequiredCoinsForLevel6 = iRequiredCoins[0];
  static inline int& iRequiredCoinsForLevel11 = iRequiredCoins[1];
  static inline int& iRequiredCoinsForLevel16 = iRequiredCoins[2];
  static inline int& iRequiredCoinsForLevel21 = iRequiredCoins[3];
  static inline int& iRequiredCoinsForLevel26 = iRequiredCoins[4];
  static inline int& iRequiredCoinsForLevel31 = iRequiredCoins[5];
  static inline int& iRequiredCoinsForLevel36 = iRequiredCoins[6];
  static inline int& iRequiredCoinsForLevel41 = iRequiredCoins[7];
  static inline int& iRequiredCoinsForLevel46 = iRequiredCoins[8];
  static inline int& iRequiredStarsForLevel6 = iRequiredStars[0];
  static inline int& iRequiredStarsForLevel11 = iRequiredStars[1];
  static inline int& iRequiredStarsForLevel16 = iRequiredStars[2];
  static inline int& iRequiredStarsForLevel21 = iRequiredStars[3];
  static inline int& iRequiredStarsForLevel26 = iRequiredStars[4];
  static inline int& iRequiredStarsForLevel31 = iRequiredStars[5];
  static inline int& iRequiredStarsForLevel36 = iRequiredStars[6];
  static inline int& iRequiredStarsForLevel41 = iRequiredStars[7];
  static inline int& iRequiredStarsForLevel46 = iRequiredStars[8];

  // The gate for an unlocked-level count: 5 gives the first entry (level 6),
  // 10 the second, ... 45 the ninth; any other count has none.
  static std::optional<GatePrice> GateForUnlockedCount(int unlockedCount) {
    if (unlockedCount < 5 || unlockedCount % 5 != 0 || unlockedCount / 5 > kGateCount) return std::nullopt;
    const int i = unlockedCount / 5 - 1;
    return GatePrice{unlockedCount + 1, iRequiredCoins[i], iRequiredStars[i]};
  }

  // ---- declared, used nowhere -------------------------------------------------
  static inline int iVisibleLayer = 0;
  static inline int iInvisibleLayer = 31;
  static inline const std::string sTotalTrainsUnlocked = "UnlockedTrainCount";
  static inline const std::string sTrainsUnlockedString = "UnlockedTrainString";
  // Not the coin balance's key: the balance is stored under the literal
  // "sTotalCoinsAvaliable" (see CoinBalance).
  static inline const std::string sTotalCoinsAvaliable = "CoinsAvalaibleInGame";
  static inline const std::string sTotalScoreInGame = "GameScoreforLeaderboard";
  static inline int i_CurrentTrainOppSelected = 1;
  static inline bool isBackNavigation = true;
};
