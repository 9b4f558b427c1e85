#pragma once
// The level's own figures: its number, countdown, station stops and rewards,
// and the star thresholds and coin payments derived from them at creation.
#include <vector>

#include "platform/engine/Component.h"

// One level's figures as written in its level file. Only the first record of
// a level is used.
struct LevelInfo {
  int _LevelNo = 1;
  int _LevelSec = 180;        // countdown, seconds
  int _LevelStop = 1;         // station stops, the last included
  int _LevelMinRewards = 0;   // XP for three stars
  int _LevelMaxRewards = 0;   // coins for three stars
};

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
