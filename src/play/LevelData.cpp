/*
 * Derives the star thresholds and coin payments from the first level record when the component is
 * created. The record must be in place by then, since an empty list leaves the six figures as they
 * were.
 */
#include "play/LevelData.h"

#include <cmath>

#include "platform/engine/Singleton.h"

LevelData* LevelData::Instance() { return rh::InstanceOf<LevelData>::get(); }

void LevelData::onCreate() { CalculateRewardsForLevel(); }

void LevelData::CalculateRewardsForLevel() {
  if (_levelInfo.empty()) return;
  const LevelInfo& info = _levelInfo.front();
  // Single-precision products, rounded up after the multiplication.
  auto part = [](int whole, float factor) {
    // Rounding up means 25 at half gives 12.5 and so 13.
    return static_cast<int>(std::ceil(static_cast<float>(whole) * factor));
  };
  mi_CoinReward1 = part(info._LevelMaxRewards, 0.5f);
  mi_CoinReward2 = part(info._LevelMaxRewards, 0.85f);
  mi_CoinReward3 = info._LevelMaxRewards;
  mi_XPRequired1 = part(info._LevelMinRewards, 0.5f);
  mi_XPRequired2 = part(info._LevelMinRewards, 0.85f);
  mi_XPRequired3 = info._LevelMinRewards;
}
