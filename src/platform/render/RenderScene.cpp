/*
 * Turns the world's component lists into what one frame draws. gather() must run first each frame:
 * it refills the lists of raw pointers, brings the batches up to date and picks settings and sun.
 * cull() and lightsFor() are const and read only that state, so they can be called once per camera
 * in either order. Static renderers reach cull() only through their batches, while dynamic
 * renderers and static geometry are tested one by one.
 */
#include "platform/render/RenderScene.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/StaticGeometry.h"

namespace rh {
namespace {

// How many pieces ahead a loop over them asks for the next ones' memory.
constexpr size_t kAhead = 8;

// Asks for one address per 64 bytes from the object's start, so a 130-byte object takes three
// requests, at offsets 0, 64 and 128.
void prefetch(const void* object, size_t bytes) {
  const auto* p = static_cast<const char*>(object);
  for (size_t line = 0; line < bytes; line += 64) __builtin_prefetch(p + line);
}

}  // namespace

void RenderScene::reset() { batcher_.clear(); }

void RenderScene::gather(World& world) {
  // The world keeps a list of each kind, so nothing here looks at the
  // thousands of objects that are none of them.
  cameras_.clear();
  for (Camera* c : world.componentsOfType<Camera>())
    if (c->isActiveAndEnabled()) cameras_.push_back(c);
  // Stable, so cameras of equal depth keep the order of the world's list.
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  dynamic_.clear();
  static_.clear();
  for (MeshRenderer* r : world.componentsOfType<MeshRenderer>()) {
    if (!r->mesh || !r->sharedMaterial || !r->isActiveAndEnabled()) continue;
    (r->isStatic ? static_ : dynamic_).push_back(r);
  }
  // Runs even when static_ is empty, so the batcher also learns that the last static renderer has
  // gone.
  batcher_.update(static_);
  geometry_.clear();
  const std::vector<StaticGeometry*>& pieces = world.componentsOfType<StaticGeometry>();
  for (size_t i = 0; i < pieces.size(); ++i) {
    // Two stages, because gameObject() on the piece 8 ahead reads the piece itself: at i = 0 piece
    // 16 is requested, and the owner of piece 8, whose own memory was asked for earlier once the
    // loop is under way.
    if (i + 2 * kAhead < pieces.size()) __builtin_prefetch(pieces[i + 2 * kAhead]);
    if (i + kAhead < pieces.size()) prefetch(&pieces[i + kAhead]->gameObject(), sizeof(GameObject));
    // Only suspended pieces are dropped. Disabled ones stay because allGeometry() hands out this
    // same list, so cull() has to test isActiveAndEnabled() itself.
    if (!pieces[i]->gameObject().isSuspended()) geometry_.push_back(pieces[i]);
  }

  lights_.clear();
  for (Light* l : world.componentsOfType<Light>())
    if (l->isActiveAndEnabled()) lights_.push_back(l);

  settings_ = nullptr;
  for (RenderSettings* s : world.componentsOfType<RenderSettings>())
    if (s->isActiveAndEnabled()) {
      settings_ = s;
      break;
    }

  sun_ = nullptr;
  if (settings_)
    if (Light* s = settings_->sun.get(); s && s->isActiveAndEnabled()) sun_ = s;
  // With no usable sun named in the settings, the strongest directional light serves; the strict
  // comparison lets the first of equals win.
  if (!sun_) {
    for (const Light* l : lights_)
      if (l->type == LightType::Directional && (!sun_ || l->intensity > sun_->intensity)) sun_ = l;
  }
}

size_t RenderScene::cull(const Camera& camera, float aspect, std::vector<DrawItem>& out, CullStats* stats) const {
  out.clear();
  CullStats s;
  const Vec3 eye = camera.transform().position();
  const Frustum frustum(camera.viewProjection(aspect));
  // Counts a candidate and charges a rejection to the first test that fails, so candidates equals
  // drawn plus the three culled counts. distance is written only once the mask test has passed.
  auto visible = [&](int layer, const Bounds& bounds, float& distance) {
    ++s.candidates;
    if (!camera.drawsLayer(layer)) {
      ++s.culledByMask;
      return false;
    }
    distance = bounds.distanceTo(eye);
    if (distance > camera.cullDistanceFor(layer)) {
      ++s.culledByDistance;
      return false;
    }
    if (!frustum.intersects(bounds)) {
      ++s.culledByFrustum;
      return false;
    }
    return true;
  };

  for (const MeshRenderer* r : dynamic_) {
    DrawItem item;
    if (!visible(r->gameObject().layer(), r->worldBounds(), item.distance)) continue;
    item.renderer = r;
    item.material = r->sharedMaterial.get();
    item.model = r->transform().localToWorld();
    // A negative determinant means an odd number of flipped axes, which reverses triangle winding:
    // scale (-1, 1, 1) gives -1, but (-1, -1, 1) gives 1 and is not mirrored.
    item.mirrored = glm::determinant(glm::mat3(item.model)) < 0;
    const auto& mesh = *r->mesh;
    // Without indices every three positions form a triangle: 36 of either kind count as 12.
    s.triangles += (mesh.indices.empty() ? mesh.positions.size() : mesh.indices.size()) / 3;
    out.push_back(item);
  }
  for (const auto& b : batcher_.batches()) {
    if (b->drawIndexCount == 0) continue;
    DrawItem item;
    if (!visible(b->layer, b->bounds, item.distance)) continue;
    item.batch = b.get();
    item.material = b->material.get();
    s.triangles += b->triangleCount();
    out.push_back(item);
  }
  for (size_t i = 0; i < geometry_.size(); ++i) {
    // A level has a few thousand pieces, each object and its owner somewhere
    // else on the heap, and the driver's work between two frames has pushed
    // them all out of the cache: asking for them some pieces ahead has them
    // come in side by side instead of one after another.
    if (i + 2 * kAhead < geometry_.size()) prefetch(geometry_[i + 2 * kAhead], sizeof(StaticGeometry));
    if (i + kAhead < geometry_.size()) prefetch(&geometry_[i + kAhead]->gameObject(), sizeof(GameObject));
    const StaticGeometry* g = geometry_[i];
    if (!g->isActiveAndEnabled() || !g->sharedMaterial || g->triangleCount() == 0) continue;
    // This rejection comes before visible(), so both counters are raised by hand to keep the
    // totals adding up.
    if (!g->inLodBand(eye)) {
      ++s.candidates;
      ++s.culledByDistance;
      continue;
    }
    DrawItem item;
    if (!visible(g->gameObject().layer(), g->worldBounds(), item.distance)) continue;
    item.geometry = g;
    item.material = g->sharedMaterial.get();
    item.model = g->transform().localToWorld();
    item.mirrored = glm::determinant(glm::mat3(item.model)) < 0;
    s.triangles += g->triangleCount();
    out.push_back(item);
  }
  s.drawn = out.size();

  // Opaque nearest first (hidden surfaces then fail the depth test early),
  // transparent farthest first (so blending stacks the right way).
  const auto firstTransparent =
      std::stable_partition(out.begin(), out.end(), [](const DrawItem& d) { return !d.material->transparent; });
  // The partition has to come first, as each half sorts in its own direction. Opaque items at 5
  // and 2 with transparent ones at 3 and 9 end as 2, 5, 9, 3, and the function returns 2.
  std::stable_sort(out.begin(), firstTransparent,
                   [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  std::stable_sort(firstTransparent, out.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  if (stats) *stats = s;
  return static_cast<size_t>(firstTransparent - out.begin());
}

LightSet RenderScene::lightsFor(const Camera& camera) const {
  LightSet set;
  const Color ambient = settings_ ? settings_->ambientLight : RenderSettings().ambientLight;
  set.ambient = {ambient.r, ambient.g, ambient.b};
  if (sun_) {
    set.hasSun = true;
    set.sunDirection = glm::normalize(sun_->transform().forward());
    set.sunRadiance = sun_->radiance();
  }
  // The lamps nearest the camera (by the edge of their reach) get the slots.
  const Vec3 eye = camera.transform().position();
  std::vector<std::pair<float, const Light*>> lamps;
  for (const Light* l : lights_) {
    // Directional lights never take a lamp slot; only the one chosen as sun_ contributes.
    if (l->type == LightType::Directional || l->range <= 0) continue;
    // The key is negative when the camera is inside the lamp's range. A lamp 10 away with range 8
    // (key 2) goes before one 5 away with range 1 (key 4).
    lamps.emplace_back(glm::length(l->transform().position() - eye) - l->range, l);
  }
  std::stable_sort(lamps.begin(), lamps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [reach, l] : lamps) {
    if (set.lampCount == LightSet::kMaxLamps) break;
    LightSet::Lamp& lamp = set.lamps[static_cast<size_t>(set.lampCount++)];
    lamp.position = l->transform().position();
    lamp.radiance = l->radiance();
    lamp.range = l->range;
    lamp.direction = glm::normalize(l->transform().forward());
    // spotAngle is the full cone in degrees, hence the half: 60 gives cos 30°, about 0.87. No
    // direction has a cosine below -1, so point lamps are not limited.
    lamp.spotCosine = l->type == LightType::Spot ? std::cos(glm::radians(l->spotAngle * 0.5f)) : -1.f;
  }
  return set;
}

}  // namespace rh
