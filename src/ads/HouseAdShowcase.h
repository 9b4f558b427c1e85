#pragma once
// The stage of the house adverts: a stretch of line in a meadow, far from
// anything a scene builds, one of the game's trains on it, and a camera over
// the whole screen in front of every other. The interstitial circles the
// standing train; the video watches it race past.
#include <string>

#include "platform/engine/Handle.h"

namespace rh {
class World;
}

class HouseAdShowcase {
 public:
  // Metres along +X from the world's origin: no level, set or camera reaches it.
  static constexpr float kFarAway = 40000.f;

  // Builds the stage with train `trainIndex` of the catalogue (wrapped into range).
  HouseAdShowcase(rh::World& world, int trainIndex);
  ~HouseAdShowcase();
  HouseAdShowcase(const HouseAdShowcase&) = delete;
  HouseAdShowcase& operator=(const HouseAdShowcase&) = delete;

  // The train's name; empty when the catalogue could not be read (the stage
  // then has no train, and the advert shows its words alone).
  const std::string& trainName() const { return name_; }

  // Places the train and the camera `t` seconds into the advert.
  void pose(bool flyBy, float t);

 private:
  rh::World& world_;
  rh::ObjectRef root_, train_, camera_;
  std::string name_;
  float trainLength_ = 40;
  float nose_ = 9;  // the engine's front, from the train's origin
};
