#pragma once
// What a tile of the level strip knows of its level: the stops, the time on
// the clock and the XP for three stars, with the XP for one and two stars
// worked out from it when the tile is made (half and 85 %, rounded up, as the
// level itself does).
#include "platform/engine/Component.h"

class LevelDetailsInLevelSelection : public rh::Component {
  RH_COMPONENT(LevelDetailsInLevelSelection)
 public:
  // Set by the scene from the level's file.
  int mi_StopsCount = 0;
  int mi_TimerCountinSec = 0;
  int mi_XPTotal = 0;
  // Worked out at creation.
  int mi_XP1 = 0, mi_XP2 = 0, mi_XP3 = 0;

  void onCreate() override;
};
