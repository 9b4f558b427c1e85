#pragma once
// The level's own figures: its number, countdown, station stops and rewards,
// and the star thresholds and coin payments derived from them at creation.
#include <vector>

#include "content/level/LevelInfo.h"
#include "platform/engine/Component.h"

class LevelData : public rh::Component {
  RH_COMPONENT(LevelData)

 public:
  static LevelData* Instance();

  std::vector<LevelInfo> _levelInfo;

  int mi_CoinReward1 = 0, mi_CoinReward2 = 0, mi_CoinReward3 = 0;
  int mi_XPRequired1 = 0, mi_XPRequired2 = 0, mi_XPRequired3 = 0;

  void onCreate() override;
  // Half and 85 % of the three-star figures (rounded up) for one and two stars.
  void CalculateRewardsForLevel();
};
