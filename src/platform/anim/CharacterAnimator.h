#pragma once
// Plays a figure's walk and idle on its rig. The walk is driven by how far the
// figure's object really moved, not by time: the legs swing through one
// stride for every stride length travelled, so the feet keep to the ground
// whatever moves the object (a tween, a waypoint mover). Standing still, or
// not walking, the figure idles: it breathes, shifts and looks about.
//
// The pose is worked out once a frame, after the frame's movement, into one
// skinning matrix a bone (the figure's rest space to the world); a RigBatch
// draws the figures.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/anim/BipedRig.h"
#include "platform/anim/SkinnedMesh.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace rh {

class RigBatch;

class CharacterAnimator : public Component {
  RH_COMPONENT(CharacterAnimator)
 public:
  std::shared_ptr<const BipedRig> rig;
  std::shared_ptr<const SkinnedMesh> skin;
  // The batch that draws this figure; a copy of a template joins it when it starts.
  Ref<RigBatch> batch;

  // The gait: a full cycle (two steps) covers this many leg lengths; the
  // swinging foot rises this share of the leg; the hips sit lower by this
  // share of the leg in stride and rise and fall by `bob` units over each
  // step; the arms swing this far either way.
  float strideToLeg = 1.5f;
  float footLift = 0.14f;
  float crouch = 0.075f;
  float bob = 0.02f;
  float armSwingDegrees = 20;
  // Seconds for the walk to take over from the idle, and back.
  float blendSeconds = 0.25f;
  // A different idle for each figure.
  float idleSeed = 0;

  void onEnable() override;
  void onStart() override;
  void onLateUpdate() override;

  // Back to the idle with no state held.
  void ClearStates();
  void SetWalking(bool walking);
  bool walking() const { return walking_; }
  // 0 standing, 1 in full stride.
  float walkWeight() const { return weight_; }
  float phase() const { return phase_; }
  // Distance travelled in one full cycle (two steps).
  float strideLength() const;

  // Works the pose out for this frame (once; later calls in the frame do nothing).
  void Evaluate();
  const std::array<Mat4, kBoneCount>& skinMatrices() const { return skin_; }
  // Where a bone's joint is in the world, in the pose of this frame.
  Vec3 jointPosition(Bone b) const;
  // Where an ankle is in the world, in the pose of this frame.
  Vec3 anklePosition(bool left) const;

 private:
  void Pose(float dt, float moved);

  bool walking_ = false;
  float phase_ = 0;
  float weight_ = 0;
  float idleTime_ = 0;
  bool hasLast_ = false;
  Vec3 last_{0, 0, 0};
  uint64_t evaluatedFrame_ = UINT64_MAX;
  std::array<Mat4, kBoneCount> model_{};
  std::array<Mat4, kBoneCount> skin_{};
};

}  // namespace rh
