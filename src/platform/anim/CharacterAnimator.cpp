#include "platform/anim/CharacterAnimator.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/RigBatch.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/RenderSystem.h"

namespace rh {

namespace {

constexpr float kTwoPi = 6.2831853f;
// Below this speed (units a second) a walking figure stands.
constexpr float kStandingSpeed = 0.05f;

Mat4 pitch(float degrees) { return glm::rotate(Mat4(1.f), glm::radians(degrees), Vec3(1, 0, 0)); }
Mat4 yaw(float degrees) { return glm::rotate(Mat4(1.f), glm::radians(degrees), Vec3(0, 1, 0)); }
Mat4 roll(float degrees) { return glm::rotate(Mat4(1.f), glm::radians(degrees), Vec3(0, 0, 1)); }

}  // namespace

void CharacterAnimator::onEnable() { hasLast_ = false; }

void CharacterAnimator::onStart() {
  if (RigBatch* b = batch.get()) b->add(*this);
}

// A figure of a crowd is posed when its batch is skinned, which a world that
// draws nothing leaves undone (Evaluate still works the pose out when asked).
void CharacterAnimator::onLateUpdate() {
  if (batch.get() && !RenderSystem::of(world())) return;
  Evaluate();
}

void CharacterAnimator::ClearStates() {
  walking_ = false;
  weight_ = 0;
  phase_ = 0;
}

void CharacterAnimator::SetWalking(bool walking) { walking_ = walking; }

float CharacterAnimator::strideLength() const {
  const float leg = rig ? rig->legLength() : 0.81f;
  return std::max(0.1f, strideToLeg * leg);
}

void CharacterAnimator::Evaluate() {
  const uint64_t frame = world().time().frameCount;
  if (frame == evaluatedFrame_) return;
  evaluatedFrame_ = frame;
  const float dt = world().time().deltaTime;
  const Vec3 now = transform().position();
  float moved = 0;
  if (hasLast_) moved = glm::length(Vec2(now.x - last_.x, now.z - last_.z));
  last_ = now;
  hasLast_ = true;
  Pose(dt, moved);
}

void CharacterAnimator::Pose(float dt, float moved) {
  idleTime_ += dt;
  const bool striding = walking_ && dt > 0 && moved > kStandingSpeed * dt;
  const float step = blendSeconds > 0 ? dt / blendSeconds : 1.f;
  weight_ = striding ? std::min(1.f, weight_ + step) : std::max(0.f, weight_ - step);
  // One cycle per stride travelled; a partial stride shortens the swing, so
  // the phase runs in proportion.
  if (striding) phase_ = std::fmod(phase_ + kTwoPi * moved / strideLength(), kTwoPi);

  const BipedRig r = rig ? *rig : BipedRig::standard(1.75f);
  const float w = weight_, s = std::sin(phase_);
  const float t = idleTime_ + idleSeed * 7.3f;
  // Idle: breathing, a slow shift of weight and a look about.
  const float breathe = std::sin(t * 1.7f);
  const float sway = std::sin(t * 0.45f);
  const float look = std::sin(t * 0.31f + idleSeed) * 14.f;

  std::array<Mat4, kBoneCount> local;
  local.fill(Mat4(1.f));
  auto L = [&](Bone b) -> Mat4& { return local[static_cast<size_t>(b)]; };
  // The hips sit a little lower in stride, so the legs reach the ends of a
  // step, and rise over each foot as it passes beneath.
  const float leg = r.legLength();
  const float hipLift = w * (-crouch * leg + bob * -std::cos(2 * phase_));
  L(Bone::Hips) = glm::translate(Mat4(1.f), Vec3(0.012f * sway * (1 - w), hipLift, 0)) * roll(1.5f * sway * (1 - w));
  L(Bone::Spine) = yaw(-6.f * s * w) * pitch(3.f * w + 1.2f * breathe * (1 - w));
  L(Bone::Head) = yaw(look * (1 - w) + 4.f * s * w) * pitch(-2.f * w);

  // Each foot's place under its hip over the cycle: half of it planted,
  // sliding back exactly as fast as the figure goes forward; half of it
  // lifted and carried forward. The leg bends to put the ankle there.
  const float stride = strideLength();
  float footZ[2];
  for (int side = 0; side < 2; ++side) {
    const Bone thigh = side == 0 ? Bone::ThighL : Bone::ThighR;
    const Bone shin = side == 0 ? Bone::ShinL : Bone::ShinR;
    const float u = std::fmod(phase_ / kTwoPi + (side == 0 ? 0.f : 0.5f), 1.f);
    float z, lift = 0;
    if (u < 0.5f) {
      z = stride * (0.25f - u);
    } else {
      const float k = (u - 0.5f) * 2.f;
      // Leaving and landing at the ground's speed, so the foot never jumps.
      z = stride * (-0.25f + 0.5f * (6 * k * k - 4 * k * k * k - k));
      lift = footLift * leg * std::sin(3.14159265f * k);
    }
    footZ[side] = z * w;
    const float thighLength = r.at(thigh).y - r.at(shin).y;
    const float shinLength = r.at(shin).y - r.ankleHeight;
    const float down = r.at(thigh).y + hipLift - r.ankleHeight - lift * w;
    const float ahead = z * w;
    const float reach = std::min(std::sqrt(ahead * ahead + down * down), (thighLength + shinLength) * 0.9999f);
    const float cosKnee = (thighLength * thighLength + shinLength * shinLength - reach * reach) /
                          (2 * thighLength * shinLength);
    const float bend = 3.14159265f - std::acos(std::clamp(cosKnee, -1.f, 1.f));
    const float toFoot = std::atan2(ahead, down);
    const float forward = toFoot + std::asin(std::clamp(shinLength * std::sin(bend) / reach, -1.f, 1.f));
    // A forward swing is a negative pitch (the foot goes to +Z); the knee folds the foot back.
    L(thigh) = pitch(-glm::degrees(forward));
    L(shin) = pitch(glm::degrees(bend));
  }
  // The arms swing against the legs.
  const float armL = armSwingDegrees * footZ[0] / (0.25f * stride);
  const float armR = armSwingDegrees * footZ[1] / (0.25f * stride);
  L(Bone::UpperArmL) = pitch(armL) * roll(-4.f - 1.5f * breathe * (1 - w));
  L(Bone::UpperArmR) = pitch(armR) * roll(4.f + 1.5f * breathe * (1 - w));
  L(Bone::ForearmL) = pitch(-12.f - 10.f * w * std::max(0.f, -armL / std::max(1.f, armSwingDegrees)));
  L(Bone::ForearmR) = pitch(-12.f - 10.f * w * std::max(0.f, -armR / std::max(1.f, armSwingDegrees)));

  const Mat4& toWorld = transform().localToWorld();
  for (int i = 0; i < kBoneCount; ++i) {
    const Bone b = static_cast<Bone>(i);
    const int p = BipedRig::parentOf(b);
    const Vec3 offset = p < 0 ? r.joint[static_cast<size_t>(i)] : r.joint[static_cast<size_t>(i)] - r.joint[static_cast<size_t>(p)];
    const Mat4 parent = p < 0 ? Mat4(1.f) : model_[static_cast<size_t>(p)];
    model_[static_cast<size_t>(i)] = parent * glm::translate(Mat4(1.f), offset) * local[static_cast<size_t>(i)];
    skin_[static_cast<size_t>(i)] = toWorld * model_[static_cast<size_t>(i)] * glm::translate(Mat4(1.f), -r.joint[static_cast<size_t>(i)]);
  }
}

Vec3 CharacterAnimator::jointPosition(Bone b) const {
  const Mat4 m = transform().localToWorld() * model_[static_cast<size_t>(b)];
  return Vec3(m[3]);
}

Vec3 CharacterAnimator::anklePosition(bool left) const {
  const BipedRig r = rig ? *rig : BipedRig::standard(1.75f);
  const Bone shin = left ? Bone::ShinL : Bone::ShinR;
  const Vec3 ankle{r.at(shin).x, r.ankleHeight, 0};
  return Vec3(skin_[static_cast<size_t>(shin)] * Vec4(ankle, 1.f));
}

}  // namespace rh
