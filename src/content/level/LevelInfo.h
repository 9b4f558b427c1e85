#pragma once
// One level's figures as written in its level file. Only the first record of
// a level is used.
struct LevelInfo {
  int _LevelNo = 1;
  int _LevelSec = 180;        // countdown, seconds
  int _LevelStop = 1;         // station stops, the last included
  int _LevelMinRewards = 0;   // XP for three stars
  int _LevelMaxRewards = 0;   // coins for three stars
};
