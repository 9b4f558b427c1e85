#pragma once
// Low-poly people for the stations: a few builds, clothes in many colours,
// luggage or none, each made of solid parts on the walking rig. One look is
// drawn from a seed, so a level's crowd is the same every time it loads.
#include <cstdint>

#include "platform/anim/BipedRig.h"
#include "platform/anim/SkinnedMesh.h"
#include "platform/engine/Math.h"

class PassengerMeshes {
 public:
  enum class Build : uint8_t { Slim, Average, Stocky, Tall };
  enum class Luggage : uint8_t { None, Suitcase, Backpack, Handbag };

  struct Look {
    Build build = Build::Average;
    float height = 1.75f;
    rh::Color skin{0.87f, 0.7f, 0.56f, 1};
    rh::Color hair{0.25f, 0.17f, 0.1f, 1};
    rh::Color top{0.2f, 0.4f, 0.7f, 1};
    rh::Color legs{0.2f, 0.22f, 0.28f, 1};
    rh::Color shoes{0.12f, 0.1f, 0.09f, 1};
    rh::Color luggageColor{0.55f, 0.15f, 0.12f, 1};
    Luggage luggage = Luggage::None;
    bool coat = false;   // a long coat over the hips
    bool hat = false;
  };

  static Look random(uint32_t seed);
  static rh::BipedRig rig(const Look& look);
  // The figure in its rest pose, feet on y = 0, facing +Z.
  static rh::SkinnedMesh build(const Look& look, const rh::BipedRig& rig);
};
