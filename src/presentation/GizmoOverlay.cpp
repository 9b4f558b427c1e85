/*
 * Collects debug shapes from the scene into one mesh of coloured rods. install finds or makes the
 * overlay, onUpdate handles the toggle keys and a timer, and rebuild walks the scene and swaps in
 * a fresh mesh. The drawing helpers only append to the mesh they are given, in world coordinates,
 * so a new kind of shape needs just another loop in rebuild.
 */
#include "presentation/GizmoOverlay.h"

#include <array>
#include <cmath>
#include <memory>

#include "platform/anim/WaypointMover.h"
#include "platform/assets/MeshData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailTrack.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/LightMapScript.h"
#include "presentation/PathHandler.h"
#include "presentation/PointHandler.h"
#include "presentation/Tiling.h"

namespace {

const rh::Color kTrigger{1.f, 0.85f, 0.1f, 1};
const rh::Color kOpenRail{0.1f, 0.95f, 1.f, 1};
const rh::Color kClosedRail{0.45f, 0.45f, 0.5f, 1};
const rh::Color kWaypoint{1.f, 0.2f, 0.9f, 1};
const rh::Color kPath{0.1f, 0.95f, 1.f, 1};
const rh::Color kPoint{1.f, 0.1f, 0.1f, 1};

constexpr float kRod = 0.12f;        // thickness of a line, metres
constexpr float kRailLift = 0.35f;   // lines over the rails sit this high
constexpr float kRailStep = 4.f;     // metres between samples along a curve

// A line as a rod of two crossed flat strips, so it reads from any side.
void rod(rh::MeshData& m, rh::Vec3 a, rh::Vec3 b, rh::Color c, float width = kRod) {
  const rh::Vec3 d = b - a;
  const float len = glm::length(d);
  // Points that coincide have no direction, and the division below would be by almost zero.
  if (len < 1e-4f) return;
  const rh::Vec3 dir = d / len;
  // A cross product with a parallel vector is zero, so a nearly vertical rod takes the x axis as
  // its helper instead of y.
  const rh::Vec3 helper = std::abs(dir.y) > 0.9f ? rh::Vec3(1, 0, 0) : rh::Vec3(0, 1, 0);
  const rh::Vec3 s1 = glm::normalize(glm::cross(dir, helper)) * (width / 2);
  // s1 and s2 are at right angles to the rod and to each other, each half the width long, since a
  // strip extends to both sides of the line.
  const rh::Vec3 s2 = glm::normalize(glm::cross(dir, s1)) * (width / 2);
  for (const rh::Vec3& s : {s1, s2}) {
    const rh::Vec3 n = glm::normalize(glm::cross(dir, s));
    const uint32_t i0 = m.addVertex(a - s, n, {0, 0}, c);
    const uint32_t i1 = m.addVertex(a + s, n, {1, 0}, c);
    const uint32_t i2 = m.addVertex(b + s, n, {1, 1}, c);
    const uint32_t i3 = m.addVertex(b - s, n, {0, 1}, c);
    m.addTriangle(i0, i1, i2);
    m.addTriangle(i0, i2, i3);
  }
}

// The bits of a corner's index choose its sides: 1 for x, 2 for y, 4 for z, so corner 5 is +x, -y,
// +z. Each corner goes through the transform, so the box follows the object's placement.
void wireBox(rh::MeshData& m, const rh::Transform& t, rh::Vec3 centre, rh::Vec3 size, rh::Color c) {
  std::array<rh::Vec3, 8> p;
  for (int i = 0; i < 8; ++i) {
    const rh::Vec3 corner((i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y,
                          (i & 4 ? 0.5f : -0.5f) * size.z);
    p[static_cast<size_t>(i)] = t.transformPoint(centre + corner);
  }
  // An edge joins two corners that differ in one bit. Starting only where that bit is clear draws
  // each of the 12 edges once: corner 0 starts three, corner 7 none.
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4})
      if (!(i & bit)) rod(m, p[static_cast<size_t>(i)], p[static_cast<size_t>(i | bit)], c);
}

// Draws three circles, one around each axis, with 12 thinner rods apiece. The last rod ends at
// point(12), a full turn, which closes the circle.
void wireSphere(rh::MeshData& m, rh::Vec3 at, float r, rh::Color c) {
  constexpr int kSides = 12;
  for (int axis = 0; axis < 3; ++axis)
    for (int i = 0; i < kSides; ++i) {
      auto point = [&](int k) {
        const float a = static_cast<float>(k) / kSides * 6.2831853f;
        const rh::Vec2 q(std::cos(a) * r, std::sin(a) * r);
        if (axis == 0) return at + rh::Vec3(0, q.x, q.y);
        if (axis == 1) return at + rh::Vec3(q.x, 0, q.y);
        return at + rh::Vec3(q.x, q.y, 0);
      };
      rod(m, point(i), point(i + 1), c, kRod * 0.5f);
    }
}

void polyline(rh::MeshData& m, const std::vector<rh::Vec3>& points, rh::Color c) {
  // Starting at 1 means an empty list or a single point draws nothing.
  for (size_t i = 1; i < points.size(); ++i) rod(m, points[i - 1], points[i], c);
}

}  // namespace

// Calling this again reuses the overlay it finds and only changes whether it is shown.
GizmoOverlay& GizmoOverlay::install(rh::World& world, bool show) {
  GizmoOverlay* overlay = world.findObjectOfType<GizmoOverlay>(true);
  if (!overlay) {
    rh::GameObject& o = world.createObject("Gizmos");
    world.keepAlive(o);
    overlay = &o.addComponent<GizmoOverlay>();
  }
  overlay->setShown(show);
  return *overlay;
}

void GizmoOverlay::setShown(bool show) {
  shown = show;
  sinceBuild_ = 1e9f;  // draw at once
  // The lines object does not exist until the first rebuild, so there may be nothing to switch
  // yet.
  if (rh::GameObject* l = lines_.get()) l->setActive(show);
}

void GizmoOverlay::onUpdate() {
  // The keys are read before the early return below; otherwise a hidden overlay could not be
  // brought back by key.
  if (rh::Input* in = rh::InputSystem::of(world()); in && (in->keyDown("G") || in->keyDown("F3"))) setShown(!shown);
  if (!shown) return;
  // Unscaled time keeps the rebuilds coming while the game's own time is stopped.
  sinceBuild_ += world().time().unscaledDeltaTime;
  if (sinceBuild_ < kRebuildSeconds) return;
  sinceBuild_ = 0;
  rebuild();
}

// Fills a new mesh each time and hands it over only when complete. The count is of scene things,
// not rods: a mover adds one however many waypoints it has, while a track adds one for each piece.
size_t GizmoOverlay::rebuild() {
  auto mesh = std::make_shared<rh::MeshData>();
  rh::MeshData& m = *mesh;
  size_t drawn = 0;
  rh::World& w = world();

  for (rh::BoxCollider* box : w.findObjectsOfType<rh::BoxCollider>()) {
    if (!box->isTrigger() || !box->enabled()) continue;
    wireBox(m, box->transform(), box->centre(), box->size(), kTrigger);
    ++drawn;
  }
  for (rh::RailTrack* track : w.findObjectsOfType<rh::RailTrack>()) {
    if (!track->enabled()) continue;
    for (int i = 0; i < track->pieceCount(); ++i) {
      const float len = track->piece(i).length();
      // Rounds up so samples are never more than kRailStep apart: a 10 m piece gets 3 steps, hence
      // 4 points about 3.33 m apart. The minimum of one step avoids dividing by zero on a piece of
      // no length.
      const int steps = std::max(1, static_cast<int>(std::ceil(len / kRailStep)));
      std::vector<rh::Vec3> points;
      for (int k = 0; k <= steps; ++k)
        points.push_back(track->pointAt(i, len * static_cast<float>(k) / steps).position + rh::Vec3(0, kRailLift, 0));
      polyline(m, points, track->isOpen(i) ? kOpenRail : kClosedRail);
      ++drawn;
    }
  }
  for (rh::WaypointMover* mover : w.findObjectsOfType<rh::WaypointMover>(true)) {
    polyline(m, mover->points, kWaypoint);
    for (const rh::Vec3& p : mover->points) wireSphere(m, p, 0.6f, kWaypoint);
    ++drawn;
  }
  for (PathHandler* path : w.findObjectsOfType<PathHandler>(true)) {
    std::vector<rh::Vec3> points;
    // Empty references are skipped, so the line runs straight between the remaining neighbours.
    for (const rh::ObjectRef& p : path->path)
      if (rh::GameObject* o = p.get()) points.push_back(o->transform().position());
    polyline(m, points, kPath);
    ++drawn;
  }
  for (PointHandler* point : w.findObjectsOfType<PointHandler>(true)) {
    wireSphere(m, point->transform().position(), PointHandler::kGizmoRadius, kPoint);
    ++drawn;
  }
  // The baked-lighting records are taken while the overlay is drawn.
  for (Tiling* t : w.findObjectsOfType<Tiling>(true)) t->DrawGizmos();
  for (LightMapScript* l : w.findObjectsOfType<LightMapScript>(true)) l->DrawGizmos();

  rh::GameObject* lines = lines_.get();
  // Made on the first rebuild and reused afterwards. The vertices are world positions and this
  // object hangs under the overlay, so moving the overlay's own transform would shift every line.
  if (!lines) {
    lines = &w.createObject("GizmoLines", &transform());
    auto material = std::make_shared<rh::Material>("Gizmo");
    material->shader = rh::ShaderKind::Unlit;
    material->doubleSided = true;
    lines->addComponent<rh::MeshRenderer>(nullptr, material);
    lines_ = lines;
  }
  lines->getComponent<rh::MeshRenderer>()->mesh = std::move(mesh);
  return drawn;
}
