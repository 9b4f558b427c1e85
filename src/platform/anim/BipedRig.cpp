/*
 * Sets each rest joint as a fixed fraction of the height, so figures of different heights keep the
 * same proportions.
 */
#include "platform/anim/BipedRig.h"

namespace rh {

BipedRig BipedRig::standard(float height, float build) {
  BipedRig r;
  const float h = height;
  auto set = [&](Bone b, Vec3 p) { r.joint[static_cast<size_t>(b)] = p; };
  // Only sideways offsets take `build`; a wider figure keeps its leg length.
  const float hipY = 0.53f * h, hipX = 0.09f * h * build;
  const float shoulderY = 0.82f * h, shoulderX = 0.13f * h * build;
  set(Bone::Hips, {0, hipY, 0});
  set(Bone::Spine, {0, 0.6f * h, 0});
  set(Bone::Head, {0, 0.87f * h, 0});
  set(Bone::UpperArmL, {-shoulderX, shoulderY, 0});
  set(Bone::UpperArmR, {shoulderX, shoulderY, 0});
  set(Bone::ForearmL, {-shoulderX - 0.01f * h, 0.66f * h, 0});
  set(Bone::ForearmR, {shoulderX + 0.01f * h, 0.66f * h, 0});
  set(Bone::ThighL, {-hipX * 0.6f, hipY - 0.02f * h, 0});
  set(Bone::ThighR, {hipX * 0.6f, hipY - 0.02f * h, 0});
  set(Bone::ShinL, {-hipX * 0.6f, 0.28f * h, 0});
  set(Bone::ShinR, {hipX * 0.6f, 0.28f * h, 0});
  // At 1.75 high the ankle sits at 0.079 and the thigh joint at 0.893, a leg of about 0.81.
  r.ankleHeight = 0.045f * h;
  return r;
}

}  // namespace rh
