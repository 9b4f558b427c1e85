#pragma once
// What a finished level stores in the progress store. A completion writes,
// in this order: the level's best stars, the star total over every level,
// the unlocked-level count, the coins, and the level's second star record.
// All of it goes in one write-together, so a crash or a kill leaves the store
// with the whole result or none of it. A failure pays the coins for the stars
// reached and stores nothing else.
#include <string>

namespace rh {
class Preferences;
}

class LevelResults {
 public:
  static inline const std::string kSecondStarsPrefix = "Mirel_StarLevel";
  static inline const std::string kCurrentLevelKey = "CurrentLevel_Playerpref";
  // A level completed without a star pays this, and counts as two stars in
  // the second star record.
  static constexpr int kNoStarCoins = 1000;
  static constexpr int kNoStarSecondRecord = 2;
  // The unlocked count is never raised past this by completing a level.
  static constexpr int kHighestUnlockWritten = 29;

  struct Completion {
    int level = 0;               // the level whose stars were stored
    int stars = 0;               // stars earned (before the no-star rule)
    int totalStars = 0;          // the new star total
    int currentLevel = 0;        // the stored current level, read back
    int nextLevelToUnlock = 0;   // currentLevel + 1, capped at the level count
    bool unlocked = false;       // the unlocked count was raised to nextLevelToUnlock
    int coins = 0;               // coins paid (the no-star rule applied)
    int secondRecordStars = 0;   // stars for the second record (the no-star rule applied)
    int balance = 0;             // the coin balance after the payment
  };

  // Stores a completion: `stars` earned on `level`, paid `coinsForStars`
  // (0 for none), with `totalLevels` levels in the game.
  static Completion storeCompletion(rh::Preferences& prefs, int level, int stars, int coinsForStars, int totalLevels);
  // Stores a failure: the coins for the stars reached. Returns the balance.
  static int storeFailure(rh::Preferences& prefs, int coinsForStars);

  static std::string SecondStarsKey(int level) { return kSecondStarsPrefix + std::to_string(level); }
};
