#include "play/LevelResults.h"

#include <algorithm>

#include "core/CoinBalance.h"
#include "core/GlobalVariables.h"
#include "platform/engine/Preferences.h"

LevelResults::Completion LevelResults::storeCompletion(rh::Preferences& prefs, int level, int stars, int coinsForStars,
                                                       int totalLevels) {
  Completion c;
  c.level = level;
  c.stars = stars;
  prefs.writeTogether([&] {
    // Best stars of this level; then the total over every level (missing keys count 0).
    const std::string starsKey = GlobalVariables::StarsKeyForLevel(level);
    if (prefs.getInt(starsKey) < stars) prefs.setInt(starsKey, stars);
    int total = 0;
    for (int n = 1; n <= totalLevels; ++n) total += prefs.getInt(GlobalVariables::StarsKeyForLevel(n));
    prefs.setInt(GlobalVariables::sTotalStarsGained, total);
    c.totalStars = total;

    // The next level opens, never past the last one, and a count already at
    // the top is left alone.
    c.currentLevel = prefs.getInt(kCurrentLevelKey);
    c.nextLevelToUnlock = std::min(c.currentLevel + 1, totalLevels);
    const int unlockedCount = prefs.getInt(GlobalVariables::sTotalUnlockedLevels);
    if (unlockedCount < c.nextLevelToUnlock && unlockedCount <= kHighestUnlockWritten) {
      prefs.setInt(GlobalVariables::sTotalUnlockedLevels, c.nextLevelToUnlock);
      c.unlocked = true;
    }

    // The payment, and the second star record under the current level.
    c.coins = coinsForStars;
    c.secondRecordStars = stars;
    if (c.coins == 0) {
      c.coins = kNoStarCoins;
      c.secondRecordStars = kNoStarSecondRecord;
    }
    c.balance = CoinBalance(prefs).add(c.coins);
    const std::string secondKey = SecondStarsKey(c.currentLevel);
    if (prefs.getInt(secondKey) < c.secondRecordStars) prefs.setInt(secondKey, c.secondRecordStars);
  });
  return c;
}

int LevelResults::storeFailure(rh::Preferences& prefs, int coinsForStars) {
  return CoinBalance(prefs).add(coinsForStars);
}
