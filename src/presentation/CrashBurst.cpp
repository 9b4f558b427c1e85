/*
 * Builds one mesh of dust balls and splinters and animates it through scale and material alpha
 * alone. Activating the object restarts its age, each update advances it, and at the end of
 * duration the object deactivates itself, ready to be activated again.
 */
#include "presentation/CrashBurst.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "platform/assets/MeshBuilders.h"
#include "platform/assets/MeshData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using rh::Vec3;

namespace {

// The fixed seed gives the same shape on every call within one build.
std::shared_ptr<const rh::MeshData> burstMesh() {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  auto direction = [&] {
    // Out and mostly up: what a blow at rail height throws.
    const float a = unit(random) * 6.2832f, up = 0.15f + 0.85f * unit(random);
    // Completes a vector of length one: up = 0.6 gives across = 0.8.
    const float across = std::sqrt(1 - up * up);
    return Vec3(std::cos(a) * across, up, std::sin(a) * across);
  };
  rh::MeshData m;
  const rh::Color dust{0.52f, 0.47f, 0.4f, 1}, smoke{0.3f, 0.29f, 0.28f, 1}, spark{1.f, 0.72f, 0.25f, 1};
  for (int i = 0; i < 14; ++i) {
    const Vec3 p = direction() * (0.4f + 0.8f * unit(random));
    // Every third ball is smoke, starting with the first, and the others are dust.
    m.append(rh::mesh::sphere(0.35f + 0.35f * unit(random), 7, 4, i % 3 ? dust : smoke), glm::translate(rh::Mat4(1.f), p));
  }
  for (int i = 0; i < 70; ++i) {
    const Vec3 p = direction() * (0.5f + 1.3f * unit(random));
    const float s = 0.04f + 0.1f * unit(random);
    const rh::Mat4 at = glm::translate(rh::Mat4(1.f), p) *
                        glm::mat4_cast(rh::quatFromEuler({unit(random) * 360, unit(random) * 360, 0}));
    // Every fourth splinter is a spark. A box is one to three times as tall as it is wide.
    m.append(rh::mesh::box({s, s * (1 + 2 * unit(random)), s}, i % 4 ? smoke : spark), at);
  }
  return std::make_shared<const rh::MeshData>(std::move(m));
}

}  // namespace

rh::GameObject& CrashBurst::buildTemplate(rh::World& world, rh::Transform* parent) {
  rh::GameObject& o = world.createObject("CrashBurst", parent);
  o.setActive(false);
  o.addComponent<CrashBurst>();
  auto material = std::make_shared<rh::Material>("CrashBurst");
  material->shader = rh::ShaderKind::Unlit;
  material->transparent = true;
  material->doubleSided = true;
  o.addComponent<rh::MeshRenderer>(burstMesh(), material);
  return o;
}

// Calls show at once, so a reused burst does not appear with the size and alpha it ended on.
void CrashBurst::onEnable() {
  age = 0;
  show();
}

void CrashBurst::onUpdate() {
  age += world().time().deltaTime;
  if (age >= duration) {
    gameObject().setActive(false);
    return;
  }
  show();
}

// With the default fields at age 1.25, t is 0.5 and out is 0.75, which gives a scale of 2.65 and
// an alpha of 0.75.
void CrashBurst::show() {
  const float t = std::clamp(age / duration, 0.f, 1.f);
  // Flung out fast and slowing, fading as it settles.
  const float out = 1 - (1 - t) * (1 - t);
  transform().setLocalScale(Vec3(0.4f + spread * out));
  if (rh::MeshRenderer* r = getComponent<rh::MeshRenderer>()) r->material().color = {1, 1, 1, 1 - t * t};
}
