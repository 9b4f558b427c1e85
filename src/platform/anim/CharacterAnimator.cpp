#include "platform/anim/CharacterAnimator.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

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

void CharacterAnimator::onLateUpdate() { Evaluate(); }

void CharacterAnimator::ClearStates() {
  walking_ = false;
  weight_ = 0;
  phase_ = 0;
}

void CharacterAnimator::SetWalking(bool walking) { walking_ = walking; }

float CharacterAnimator::strideLength() const {
  const float leg = rig ? rig->legLength() : 0.9f;
  return std::max(0.1f, 4.f * leg * std::sin(glm::radians(swingDegrees)));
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

  const float w = weight_, s = std::sin(phase_), c = std::cos(phase_);
  const float t = idleTime_ + idleSeed * 7.3f;
  // Idle: breathing, a slow shift of weight and a look about.
  const float breathe = std::sin(t * 1.7f);
  const float sway = std::sin(t * 0.45f);
  const float look = std::sin(t * 0.31f + idleSeed) * 14.f;

  const float A = swingDegrees * w, K = kneeDegrees * w, arm = armSwingDegrees * w;
  // A forward swing is a negative pitch (the foot goes to +Z).
  std::array<Mat4, kBoneCount> local;
  local.fill(Mat4(1.f));
  auto L = [&](Bone b) -> Mat4& { return local[static_cast<size_t>(b)]; };
  const float hipDrop = bob * w * (std::abs(c) - 1.f);
  L(Bone::Hips) = glm::translate(Mat4(1.f), Vec3(0.012f * sway * (1 - w), hipDrop, 0)) * yaw(6.f * s * w) *
                  roll(1.5f * sway * (1 - w));
  L(Bone::Spine) = yaw(-8.f * s * w) * pitch(3.f * w + 1.2f * breathe * (1 - w));
  L(Bone::Head) = yaw(look * (1 - w) + 4.f * s * w) * pitch(-2.f * w);
  L(Bone::ThighL) = pitch(-A * s);
  L(Bone::ThighR) = pitch(A * s);
  // The knee folds while its leg swings through, and flexes a little on landing.
  L(Bone::ShinL) = pitch(K * std::max(0.f, c) + 6.f * w);
  L(Bone::ShinR) = pitch(K * std::max(0.f, -c) + 6.f * w);
  L(Bone::UpperArmL) = pitch(arm * s) * roll(-4.f - 1.5f * breathe * (1 - w));
  L(Bone::UpperArmR) = pitch(-arm * s) * roll(4.f + 1.5f * breathe * (1 - w));
  L(Bone::ForearmL) = pitch(-12.f - 10.f * w * std::max(0.f, -s));
  L(Bone::ForearmR) = pitch(-12.f - 10.f * w * std::max(0.f, s));

  const Mat4& toWorld = transform().localToWorld();
  const BipedRig r = rig ? *rig : BipedRig::standard(1.75f);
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

}  // namespace rh
