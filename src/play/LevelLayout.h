#pragma once
// The level as its file described it, kept on the "LevelData" object for the
// parts of the level that place themselves along the track (stations,
// signals, speed limits, horn zones, camera spots, tunnels, weather).
#include "content/level/LevelDefinition.h"
#include "platform/engine/Component.h"

class LevelLayout : public rh::Component {
  RH_COMPONENT(LevelLayout)

 public:
  static LevelLayout* Instance();

  LevelDefinitionPtr definition;
  // Where the definition's origin stands in the world: on the endless track,
  // the root of the pattern the train is on (patterns are moved, never turned).
  rh::Vec3 origin{0, 0, 0};
};
