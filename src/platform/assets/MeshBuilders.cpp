/*
 * Builds boxes, cylinders, cones, spheres and grids, all centred on the origin. Each builder
 * appends its vertices to a fresh MeshData, remembers the index where a run started and then joins
 * the runs into triangles. Vertices have to come first, because addTriangleFacing reads their
 * positions. It also settles the winding from an outward direction passed in, so the corner order
 * chosen here need not be right. Segment, ring and cell counts are raised to a usable minimum
 * before anything divides by them.
 */
#include "platform/assets/MeshBuilders.h"

#include <algorithm>
#include <cmath>

namespace rh::mesh {

namespace {

constexpr float kTwoPi = 6.28318530717959f;

// A ring of vertices around the Y axis at height y; the seam is doubled so the
// texture wraps once. Returns the first index.
uint32_t ring(MeshData& m, int segments, float radius, float y, Vec3 (*normalAt)(float angle, float slope),
              float slope, float v, Color color) {
  // With 8 segments this adds 9 vertices: the first and last lie at the same place but carry u = 0
  // and u = 1. Angle 0 is on +Z and a quarter turn is on +X.
  const uint32_t first = static_cast<uint32_t>(m.vertexCount());
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    const float a = u * kTwoPi;
    m.addVertex({radius * std::sin(a), y, radius * std::cos(a)}, normalAt(a, slope), {u, v}, color);
  }
  return first;
}

// The slope is the upward part of the normal before it is scaled to length 1: 0 for an upright
// wall. A cone of radius 1 and height 2 has slope 0.5, and (1, 0.5) outwards and up is
// perpendicular to its side, which runs (-1, 2).
Vec3 sideNormal(float a, float slope) { return glm::normalize(Vec3(std::sin(a), slope, std::cos(a))); }

// Both rings must have been made with this same segment count. Their doubled seam vertex makes i +
// 1 valid for the last quad without wrapping round.
void joinRings(MeshData& m, uint32_t lower, uint32_t upper, int segments) {
  for (int i = 0; i < segments; ++i) {
    const uint32_t a = lower + i, b = lower + i + 1, c = upper + i + 1, d = upper + i;
    // Only the direction of the sum matters, so it is not normalized.
    const Vec3 out = m.normals[a] + m.normals[b] + m.normals[c] + m.normals[d];
    m.addTriangleFacing(a, b, c, out);
    m.addTriangleFacing(a, c, d, out);
  }
}

// A disc has its own rim vertices, since the wall's vertices at the same places have sideways
// normals. Its rim has no doubled seam, so the last triangle wraps to the first rim vertex: with 8
// segments it joins 7 and 0.
void disc(MeshData& m, int segments, float radius, float y, Vec3 facing, Color color) {
  const uint32_t centre = m.addVertex({0, y, 0}, facing, {0.5f, 0.5f}, color);
  const uint32_t first = static_cast<uint32_t>(m.vertexCount());
  for (int i = 0; i < segments; ++i) {
    const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    const float s = std::sin(a), c = std::cos(a);
    m.addVertex({radius * s, y, radius * c}, facing, {0.5f + 0.5f * s, 0.5f + 0.5f * c}, color);
  }
  for (int i = 0; i < segments; ++i)
    m.addTriangleFacing(centre, first + i, first + (i + 1) % segments, facing);
}

}  // namespace

MeshData box(Vec3 size, Color color, unsigned faces) {
  MeshData m;
  const Vec3 h = size * 0.5f;
  struct Face {
    Vec3 normal, u, v;
  };
  const Face sides[6] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                         {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                         {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
  // In the order of BoxFace's bits.
  for (int i = 0; i < 6; ++i) {
    // Bit i selects sides[i], so faces = 5 builds only the right and top sides.
    if (!(faces & (1u << i))) continue;
    const Face& f = sides[i];
    // Corners are not shared between faces, which keeps each face's normal flat and gives it the
    // full texture.
    const uint32_t first = static_cast<uint32_t>(m.vertexCount());
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Vec2& c : corners) {
      // Corners are picked on a cube reaching from -1 to 1, then scaled per axis. For size (2, 4,
      // 6), h is (1, 2, 3) and the right face's first corner (1, -1, 1) becomes (1, -2, 3).
      const Vec3 p = (f.normal + f.u * c.x + f.v * c.y) * h;
      m.addVertex(p, f.normal, {0.5f + 0.5f * c.x, 0.5f + 0.5f * c.y}, color);
    }
    m.addTriangleFacing(first, first + 1, first + 2, f.normal);
    m.addTriangleFacing(first, first + 2, first + 3, f.normal);
  }
  return m;
}

MeshData cylinder(float radius, float height, int segments, bool caps, Color color) {
  segments = std::max(3, segments);
  MeshData m;
  const uint32_t lower = ring(m, segments, radius, -height / 2, sideNormal, 0.f, 0.f, color);
  const uint32_t upper = ring(m, segments, radius, height / 2, sideNormal, 0.f, 1.f, color);
  joinRings(m, lower, upper, segments);
  if (caps) {
    disc(m, segments, radius, height / 2, kUp, color);
    disc(m, segments, radius, -height / 2, -kUp, color);
  }
  return m;
}

MeshData cone(float radius, float height, int segments, bool cap, Color color) {
  segments = std::max(3, segments);
  MeshData m;
  // A height of 0 would divide by zero, so the normals then stay horizontal.
  const float slope = height > 0 ? radius / height : 0.f;
  const uint32_t base = ring(m, segments, radius, -height / 2, sideNormal, slope, 0.f, color);
  // One tip vertex per segment, each with its segment's normal, so shading stays smooth.
  const uint32_t tips = static_cast<uint32_t>(m.vertexCount());
  for (int i = 0; i < segments; ++i) {
    // The half step puts the normal in the middle of its segment: with 4 segments the first tip
    // faces 45 degrees.
    const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
    m.addVertex({0, height / 2, 0}, sideNormal(u * kTwoPi, slope), {u, 1.f}, color);
  }
  for (int i = 0; i < segments; ++i)
    m.addTriangleFacing(base + i, base + i + 1, tips + i, m.normals[tips + i]);
  if (cap) disc(m, segments, radius, -height / 2, -kUp, color);
  return m;
}

MeshData sphere(float radius, int segments, int rings, Color color) {
  segments = std::max(3, segments);
  // With a single ring both rows would be poles and no triangle would be made.
  rings = std::max(2, rings);
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    const float polar = v * kTwoPi / 2.f;  // 0 at the bottom pole
    const float y = -std::cos(polar), s = std::sin(polar);
    for (int i = 0; i <= segments; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(segments);
      const float a = u * kTwoPi;
      const Vec3 n(s * std::sin(a), y, s * std::cos(a));
      m.addVertex(n * radius, n, {u, v}, color);
    }
  }
  // Each row has one vertex more than there are segments, for the seam. With 8 segments, vertex 3
  // of row 2 is 2 * 9 + 3 = 21.
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int i = 0; i < segments; ++i) {
      const uint32_t a = r * row + i, b = a + 1, c = a + row + 1, d = a + row;
      // The sphere is centred on the origin, so the summed corner positions point outwards.
      const Vec3 out = m.positions[a] + m.positions[b] + m.positions[c] + m.positions[d];
      // The pole rows collapse to a point: skip the triangle that has no area.
      if (r > 0) m.addTriangleFacing(a, b, c, out);
      if (r < rings - 1) m.addTriangleFacing(a, c, d, out);
    }
  }
  return m;
}

MeshData plane(float width, float depth, int cellsX, int cellsZ, Color color) {
  cellsX = std::max(1, cellsX);
  cellsZ = std::max(1, cellsZ);
  MeshData m;
  for (int z = 0; z <= cellsZ; ++z) {
    for (int x = 0; x <= cellsX; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(cellsX);
      const float v = static_cast<float>(z) / static_cast<float>(cellsZ);
      m.addVertex({(u - 0.5f) * width, 0.f, (v - 0.5f) * depth}, kUp, {u, v}, color);
    }
  }
  const uint32_t row = static_cast<uint32_t>(cellsX + 1);
  for (int z = 0; z < cellsZ; ++z) {
    for (int x = 0; x < cellsX; ++x) {
      // Neighbouring cells share vertices. With cellsX = 2 a row has 3, so the cell at x = 1, z =
      // 1 uses 4, 5, 8 and 7.
      const uint32_t a = z * row + x, b = a + 1, c = a + row + 1, d = a + row;
      m.addTriangleFacing(a, b, c, kUp);
      m.addTriangleFacing(a, c, d, kUp);
    }
  }
  return m;
}

}  // namespace rh::mesh
