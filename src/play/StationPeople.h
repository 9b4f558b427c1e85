#pragma once
// The people of a level's stations and the marks of its stops: passengers
// strolling on the first platform who board when the train opens its doors,
// passengers waiting at each later station, the ones who get off at every
// stop (templates copied at the doors) with the places they walk to, and at
// each later station the stop board and the barrier beyond it. Every figure
// is drawn by one batch. Fills the level's LevelManager, making one when the
// level has none yet.
#include <cstddef>

#include "content/level/LevelDefinition.h"
#include "platform/render/Material.h"

namespace rh {
class World;
}

class LevelManager;

class StationPeople {
 public:
  static constexpr int kBoardingAtStart = 5;
  static constexpr int kWaitingPerStation = 4;
  static constexpr int kGettingOff = 3;
  // Where the stop board stands, ahead of the stop's middle (metres).
  static constexpr float kBoardAhead = 6;

  struct Stats {
    size_t figures = 0;
    size_t vertices = 0;  // of all figures together
  };

  // Into `manager`, or the scene's LevelManager (made when there is none).
  static Stats build(rh::World& world, const LevelDefinition& level, const rh::MaterialPtr& material,
                     LevelManager* manager = nullptr);
};
