#pragma once
// The skeleton of a walking figure: eleven bones in a fixed tree (hips at the
// root; spine and head; an upper arm and forearm each side; a thigh and shin
// each side). A rig is only its rest pose: where each joint sits in the
// figure's own space, feet on y = 0, facing +Z. Figures of different build
// share the tree and differ in their joints.
#include <array>
#include <cstdint>

#include "platform/engine/Math.h"

namespace rh {

enum class Bone : uint8_t {
  Hips, Spine, Head,
  UpperArmL, ForearmL, UpperArmR, ForearmR,
  ThighL, ShinL, ThighR, ShinR,
};
constexpr int kBoneCount = 11;

struct BipedRig {
  // Joint positions in the rest pose, in the figure's space.
  std::array<Vec3, kBoneCount> joint{};
  // Where each shin ends (the ankle), for the leg's length.
  float ankleHeight = 0.08f;

  static constexpr int parentOf(Bone b) {
    switch (b) {
      case Bone::Hips: return -1;
      case Bone::Spine: return static_cast<int>(Bone::Hips);
      case Bone::Head: return static_cast<int>(Bone::Spine);
      case Bone::UpperArmL:
      case Bone::UpperArmR: return static_cast<int>(Bone::Spine);
      case Bone::ForearmL: return static_cast<int>(Bone::UpperArmL);
      case Bone::ForearmR: return static_cast<int>(Bone::UpperArmR);
      case Bone::ThighL:
      case Bone::ThighR: return static_cast<int>(Bone::Hips);
      case Bone::ShinL: return static_cast<int>(Bone::ThighL);
      case Bone::ShinR: return static_cast<int>(Bone::ThighR);
    }
    return -1;
  }

  Vec3 at(Bone b) const { return joint[static_cast<size_t>(b)]; }
  // Hip joint to ankle, standing straight.
  float legLength() const { return at(Bone::ThighL).y - ankleHeight; }

  // A plain figure of the given height (metres), proportioned like an adult;
  // `build` widens shoulders and hips (1 average).
  static BipedRig standard(float height, float build = 1.f);
};

}  // namespace rh
