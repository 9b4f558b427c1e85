/*
 * Builds train parts as meshes with the colours in their vertices. A car body is lofted: half an
 * outline is mirrored into a ring, quads join that ring between neighbouring stations, and the
 * first and last stations are capped. Glass is laid on as separate quads, while running gear, the
 * steam engine and the cab's interior are put together from boxes, cylinders and spheres. Each
 * function fills a fresh mesh and keeps nothing between calls, so parts can be made in any order.
 */
#include "content/train/TrainMeshes.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/MeshBuilders.h"

using rh::Color;
using rh::MeshData;
using rh::Vec2;
using rh::Vec3;
namespace mesh = rh::mesh;

namespace trainmesh {

namespace {

Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The part is turned about its own origin first and moved afterwards, so `at` is where that origin
// ends up. Angles are in degrees.
void put(MeshData& into, const MeshData& part, Vec3 at, Vec3 euler = {0, 0, 0}) {
  into.append(part, glm::translate(rh::Mat4(1.f), at) * glm::mat4_cast(rh::quatFromEuler(euler)));
}

// Bands must come in rising order of top, as the first to reach y wins, and there must be at least
// one. With tops 1.5 and 2.5, y = 1.5 takes the first band, 1.51 the second, and 3 the second
// again.
Color bandAt(const Livery& livery, float y) {
  for (const Band& b : livery)
    if (y <= b.top) return b.colour;
  return livery.back().colour;
}

// The cross-section, anticlockwise seen from the front: floor, sides, a
// rounded roof. Points sit on every band edge so each band keeps one colour.
std::vector<Vec2> section(float halfWidth, float floor, float height, const Livery& livery) {
  std::vector<Vec2> right;
  right.push_back({halfWidth * 0.92f, floor});
  right.push_back({halfWidth, floor + 0.25f});
  // Edges near the floor corner or up in the roof are left out, as they would break the
  // bottom-to-top order of the points. A band edge in the roof takes effect at the next roof point
  // above it.
  for (const Band& b : livery)
    if (b.top > floor + 0.3f && b.top < floor + height * 0.86f) right.push_back({halfWidth, b.top});
  const float shoulder = floor + height * 0.86f;
  right.push_back({halfWidth, shoulder});
  // Four steps of 22.5 degrees. At 90 the cosine is 0, so the last point is still a fifth of the
  // half-width out, leaving a flat strip along the middle of the roof.
  for (int i = 1; i <= 4; ++i) {
    const float a = glm::radians(90.f * static_cast<float>(i) / 4.f);
    right.push_back({halfWidth * (0.2f + 0.8f * std::cos(a)), shoulder + (floor + height - shoulder) * std::sin(a)});
  }
  std::vector<Vec2> ring;
  // Mirroring in reverse makes the ring's size even and point half - 1 - k the mirror of point
  // half + k, which the end caps depend on.
  for (auto it = right.rbegin(); it != right.rend(); ++it) ring.push_back({-it->x, it->y});
  ring.insert(ring.end(), right.begin(), right.end());
  return ring;
}

// The normal comes from the corners; `outward` only picks its sign, so a rough direction will do.
// a, b and d must not lie on one line, or there is no normal to take.
void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Color col) {
  const Vec3 n = glm::normalize(glm::cross(b - a, d - a));
  const Vec3 facing = glm::dot(n, outward) >= 0 ? n : -n;
  const uint32_t i0 = m.addVertex(a, facing, {0, 0}, col), i1 = m.addVertex(b, facing, {1, 0}, col);
  const uint32_t i2 = m.addVertex(c, facing, {1, 1}, col), i3 = m.addVertex(d, facing, {0, 1}, col);
  m.addTriangleFacing(i0, i1, i2, facing);
  m.addTriangleFacing(i0, i2, i3, facing);
}

}  // namespace

// Stations must run in rising z, since the first is capped facing -Z and the last facing +Z. At
// least one is required for the caps, and two for any walls.
MeshData body(float halfWidth, float floor, float height, const std::vector<Station>& stations, const Livery& livery) {
  MeshData m;
  const std::vector<Vec2> ring = section(halfWidth, floor, height, livery);
  // Heights scale about the floor line before the lift. With floor 1, a point at 3, top 0.5 and
  // floorLift 0.2 lands at 1 + 0.2 + 2 * 0.5 = 2.2.
  auto at = [&](const Station& s, Vec2 p) {
    return Vec3(p.x * s.width, floor + s.floorLift + (p.y - floor) * s.top, s.z);
  };
  const size_t n = ring.size();
  for (size_t k = 0; k + 1 < stations.size(); ++k) {
    const Station& s0 = stations[k];
    const Station& s1 = stations[k + 1];
    for (size_t i = 0; i < n; ++i) {
      // The modulo closes the ring across the roof; the edge halfway round is the underside.
      const Vec2 p = ring[i], q = ring[(i + 1) % n];
      const Vec3 a = at(s0, p), b = at(s0, q), c = at(s1, q), d = at(s1, p);
      const Vec2 mid2 = (p + q) * 0.5f;
      const Vec3 outward{mid2.x, mid2.y - (floor + height * 0.5f), 0};
      // The colour is taken from the unscaled section, so a band keeps to the same ring edges even
      // where a nose drops. The 0.01 steps over the boundary: a strip starting exactly at a band's
      // top would otherwise match the band below.
      quad(m, a, b, c, d, outward, bandAt(livery, std::min(p.y, q.y) + 0.01f));
    }
  }
  // End caps in strips across, between the matching points of the two sides,
  // so each band of the livery runs straight over the ends too.
  for (int end = 0; end < 2; ++end) {
    const Station& st = end == 0 ? stations.front() : stations.back();
    const Vec3 facing{0, 0, end == 0 ? -1.f : 1.f};
    const size_t half = n / 2;  // ring = the left side top-down, then the right side bottom-up
    for (size_t k = 0; k + 1 < half; ++k) {
      const Vec2 l0 = ring[half - 1 - k], l1 = ring[half - 2 - k];  // left, going up
      const Vec2 r0 = ring[half + k], r1 = ring[half + k + 1];      // right, going up
      const Color col = bandAt(livery, std::min(r0.y, r1.y) + 0.01f);
      const uint32_t a = m.addVertex(at(st, l0), facing, {0, 0}, col), b = m.addVertex(at(st, r0), facing, {1, 0}, col);
      const uint32_t c = m.addVertex(at(st, r1), facing, {1, 1}, col), d = m.addVertex(at(st, l1), facing, {0, 1}, col);
      m.addTriangleFacing(a, b, c, facing);
      m.addTriangleFacing(a, c, d, facing);
    }
  }
  return m;
}

// Each pane fills 78% of its pitch. From -5 to 5 with 5 panes the pitch is 2 and the first pane
// spans -4.78 to -3.22. A count of 0 gives an empty mesh.
MeshData windows(float halfWidth, float bottom, float top, float z0, float z1, int count, Color glass) {
  // Panes face outwards only, so from the cab the train's own walls never block the view.
  MeshData m;
  const float pitch = (z1 - z0) / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    const float z = z0 + pitch * (static_cast<float>(i) + 0.5f), half = pitch * 0.39f;
    for (float side : {-1.f, 1.f}) {
      // Held just off a wall at halfWidth; in the same plane the two surfaces would flicker.
      const float x = side * (halfWidth + 0.01f);
      quad(m, {x, bottom, z - half}, {x, bottom, z + half}, {x, top, z + half}, {x, top, z - half}, {side, 0, 0}, glass);
    }
  }
  return m;
}

MeshData windscreen(float halfWidth, float bottom, float top, float z, float slope, Color glass) {
  MeshData m;
  // Leaning back by `slope` degrees from the vertical, facing forward.
  const float run = (top - bottom) * std::tan(glm::radians(slope));
  const float w = halfWidth * 0.85f;
  quad(m, {-w, bottom, z + run * 0.5f}, {w, bottom, z + run * 0.5f}, {w, top, z - run * 0.5f}, {-w, top, z - run * 0.5f},
       {0, std::sin(glm::radians(slope)), 1}, glass);
  return m;
}

MeshData bogie(float r, float spacing) {
  MeshData m;
  const Color frame{0.16f, 0.16f, 0.17f, 1}, spring{0.35f, 0.3f, 0.12f, 1};
  for (float side : {-1.f, 1.f}) {
    put(m, mesh::box({0.18f, 0.42f, spacing + 1.3f}, frame), {side * 0.98f, r + 0.05f, 0});
    for (float z : {-spacing / 2, spacing / 2})
      put(m, mesh::box({0.3f, 0.3f, 0.42f}, shade(frame, 1.4f)), {side * 0.98f, r, z});
    put(m, mesh::cylinder(0.12f, 0.35f, 8, true, spring), {side * 0.95f, r + 0.42f, 0});
  }
  put(m, mesh::box({2.0f, 0.25f, 0.9f}, frame), {0, r + 0.2f, 0});
  return m;
}

// The origin is on the axle, not the rails, so turning the mesh about X spins it in place.
// Cylinders are made standing along Y, hence the quarter turns about Z.
MeshData wheelSet(float r) {
  MeshData m;
  const Color steel{0.5f, 0.5f, 0.52f, 1}, web{0.2f, 0.2f, 0.21f, 1};
  for (float side : {-1.f, 1.f}) {
    // A wheel: tyre and web as a short cylinder turned to roll along +Z.
    put(m, mesh::cylinder(r, 0.13f, 14, true, web), {side * 0.7175f, 0, 0}, {0, 0, 90});
    put(m, mesh::cylinder(r * 1.06f, 0.04f, 14, true, steel), {side * 0.79f, 0, 0}, {0, 0, 90});
    // A spoke marker so the turning shows.
    put(m, mesh::box({0.15f, r * 1.6f, 0.12f}, shade(steel, 1.2f)), {side * 0.64f, 0, 0});
  }
  put(m, mesh::cylinder(0.08f, 1.5f, 8, true, steel), {0, 0, 0}, {0, 0, 90});
  return m;
}

MeshData doorLeaf(float height, float width, Color colour, Color glass) {
  MeshData m;
  put(m, mesh::box({0.06f, height, width}, colour), {0, 0, 0});
  // Slightly thicker than the leaf, so one box shows as glass on both faces.
  put(m, mesh::box({0.07f, height * 0.38f, width * 0.62f}, glass), {0, height * 0.17f, 0});
  return m;
}

MeshData pantograph() {
  MeshData m;
  const Color metal{0.3f, 0.3f, 0.32f, 1};
  put(m, mesh::box({1.2f, 0.12f, 0.5f}, metal), {0, 0.06f, 0});
  // The arms lean in from 0.3 either side: 0.6 * sin 35 is about 0.34, so their tops meet near z =
  // 0, up at the head.
  put(m, mesh::box({0.06f, 1.2f, 0.06f}, metal), {0, 0.6f, -0.3f}, {35, 0, 0});
  put(m, mesh::box({0.06f, 1.2f, 0.06f}, metal), {0, 0.6f, 0.3f}, {-35, 0, 0});
  put(m, mesh::box({1.6f, 0.06f, 0.2f}, {0.6f, 0.6f, 0.62f, 1}), {0, 1.05f, 0});
  return m;
}

MeshData headlamp() {
  MeshData m;
  put(m, mesh::cylinder(0.16f, 0.1f, 12, true, {1.f, 0.97f, 0.85f, 1}), {0, 0, 0}, {90, 0, 0});
  return m;
}

MeshData tailLamp() {
  MeshData m;
  put(m, mesh::cylinder(0.11f, 0.08f, 10, true, {0.95f, 0.12f, 0.08f, 1}), {0, 0, 0}, {90, 0, 0});
  return m;
}

MeshData coupler() {
  MeshData m;
  put(m, mesh::box({0.3f, 0.25f, 0.9f}, {0.15f, 0.15f, 0.16f, 1}), {0, 0, 0});
  put(m, mesh::box({1.6f, 2.2f, 0.6f}, {0.1f, 0.1f, 0.11f, 1}), {0, 1.1f, 0});  // the gangway bellows
  return m;
}

MeshData steamEngine(float length, Color paint, Color trim) {
  MeshData m;
  const Color black{0.1f, 0.1f, 0.11f, 1}, brass{0.78f, 0.62f, 0.25f, 1};
  const float boilerR = 0.85f, boilerY = 2.35f;
  // The length must exceed 4.4, or no boiler is left. At 10, front is 5, cabZ is -2.8 and the
  // boiler runs from -1.6, just inside the cab, to 4, where the smokebox (3.55 to 4.65) covers its
  // end.
  const float front = length / 2, cabZ = -length / 2 + 2.2f;
  // Running plate and frame.
  put(m, mesh::box({2.7f, 0.18f, length}, trim), {0, 1.28f, 0});
  put(m, mesh::box({2.0f, 0.5f, length - 0.4f}, black), {0, 1.0f, 0});
  // Boiler from the cab forward to the smokebox.
  const float boilerLen = length - 4.4f;
  put(m, mesh::cylinder(boilerR, boilerLen, 18, true, paint), {0, boilerY, cabZ + 1.2f + boilerLen / 2}, {90, 0, 0});
  for (float t : {0.25f, 0.5f, 0.75f})
    put(m, mesh::cylinder(boilerR + 0.03f, 0.08f, 18, true, brass), {0, boilerY, cabZ + 1.2f + boilerLen * t}, {90, 0, 0});
  put(m, mesh::cylinder(boilerR + 0.05f, 1.1f, 18, true, black), {0, boilerY, front - 0.9f}, {90, 0, 0});
  put(m, mesh::cylinder(0.62f, 0.06f, 16, true, shade(black, 1.6f)), {0, boilerY, front - 0.32f}, {90, 0, 0});
  // Chimney, dome and safety valves.
  put(m, mesh::cylinder(0.28f, 1.1f, 12, true, black), {0, boilerY + boilerR + 0.45f, front - 1.0f});
  put(m, mesh::cylinder(0.36f, 0.12f, 12, true, black), {0, boilerY + boilerR + 1.0f, front - 1.0f});
  MeshData dome = mesh::sphere(0.42f, 12, 6, brass);
  put(m, dome, {0, boilerY + boilerR - 0.05f, cabZ + 1.2f + boilerLen * 0.55f});
  // Cab with its roof and windows.
  put(m, mesh::box({2.7f, 2.4f, 2.6f}, paint), {0, 2.6f, cabZ});
  put(m, mesh::box({2.9f, 0.14f, 3.0f}, black), {0, 3.87f, cabZ});
  for (float side : {-1.f, 1.f})
    put(m, mesh::box({0.04f, 0.8f, 1.0f}, {0.15f, 0.18f, 0.22f, 1}), {side * 1.36f, 3.05f, cabZ + 0.3f});
  put(m, mesh::box({0.8f, 0.7f, 0.04f}, {0.15f, 0.18f, 0.22f, 1}), {-0.75f, 3.1f, cabZ + 1.31f});
  put(m, mesh::box({0.8f, 0.7f, 0.04f}, {0.15f, 0.18f, 0.22f, 1}), {0.75f, 3.1f, cabZ + 1.31f});
  // Splashers over the driving wheels, cylinders and a buffer beam.
  for (float side : {-1.f, 1.f}) {
    // Fixed in place and size whatever the engine's length, so driving wheels have to be set to
    // suit.
    put(m, mesh::box({0.3f, 0.5f, 4.2f}, paint), {side * 1.2f, 1.55f, -0.4f});
    put(m, mesh::cylinder(0.34f, 1.6f, 12, true, black), {side * 1.12f, 1.15f, front - 2.0f}, {90, 0, 0});
  }
  put(m, mesh::box({2.8f, 0.55f, 0.2f}, {0.75f, 0.12f, 0.1f, 1}), {0, 1.1f, front + 0.05f});
  return m;
}

MeshData cockpit(float halfWidth, float floor, float frontZ, Color trim) {
  MeshData m;
  const Color desk{0.22f, 0.23f, 0.25f, 1}, panel{0.12f, 0.13f, 0.14f, 1};
  // The desk under the windscreen, sloping towards the driver; it hides the
  // nose below the windows from the seat.
  put(m, mesh::box({halfWidth * 1.8f, 1.15f, 1.3f}, desk), {0, floor + 0.575f, frontZ - 0.55f});
  put(m, mesh::box({halfWidth * 1.7f, 0.06f, 0.8f}, panel), {0, floor + 1.2f, frontZ - 0.75f}, {-18, 0, 0});
  // Gauges: speed, brake pressure, and lit screens.
  for (float x : {-0.55f, -0.2f}) {
    put(m, mesh::cylinder(0.13f, 0.04f, 16, true, {0.92f, 0.92f, 0.88f, 1}), {x, floor + 1.27f, frontZ - 0.82f}, {72, 0, 0});
    put(m, mesh::cylinder(0.15f, 0.03f, 16, true, {0.6f, 0.6f, 0.62f, 1}), {x, floor + 1.265f, frontZ - 0.825f}, {72, 0, 0});
  }
  put(m, mesh::box({0.45f, 0.28f, 0.03f}, {0.2f, 0.45f, 0.6f, 1}), {0.35f, floor + 1.33f, frontZ - 0.8f}, {-20, 0, 0});
  // Controller handle and the driver's seat.
  put(m, mesh::box({0.06f, 0.3f, 0.06f}, {0.7f, 0.7f, 0.7f, 1}), {-0.45f, floor + 1.4f, frontZ - 1.25f}, {-25, 0, 0});
  // The knob sits on the handle's tip: 0.15 along a 25 degree lean is about 0.14 up and 0.06 back
  // from the handle's middle.
  put(m, mesh::sphere(0.06f, 8, 5, {0.9f, 0.15f, 0.1f, 1}), {-0.45f, floor + 1.55f, frontZ - 1.32f});
  put(m, mesh::box({0.6f, 0.12f, 0.55f}, trim), {-0.5f, floor + 0.55f, frontZ - 2.0f});
  put(m, mesh::box({0.6f, 0.75f, 0.1f}, trim), {-0.5f, floor + 0.95f, frontZ - 2.3f});
  // Window pillars and the sun visor frame the view out.
  for (float side : {-1.f, 1.f})
    put(m, mesh::box({0.06f, 1.1f, 0.08f}, panel), {side * (halfWidth - 0.03f), floor + 1.75f, frontZ - 0.15f});
  put(m, mesh::box({halfWidth * 1.9f, 0.12f, 0.2f}, panel), {0, floor + 2.42f, frontZ - 0.3f});
  return m;
}

}  // namespace trainmesh
