#pragma once
// Triangle meshes as plain data, ready to hand to a renderer.
//
// Axes as everywhere in the game: +Y up, +Z forward, +X right. Every triangle
// (a, b, c) is wound so that cross(b - a, c - a) points out of its front face,
// the side its vertex normals face. In this left-handed frame that is
// clockwise when the front face is looked at.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace rh {

// A vertex colour as the GPU is given it: 8 bits a channel, clamped to 0..1.
// A level holds a million vertices while it is built; float colours would be
// a quarter of that memory. Builders write and read plain Colors.
struct VertexColor {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  VertexColor() = default;
  VertexColor(const Color& c);  // NOLINT: implicit, so builders assign Colors
  operator Color() const;       // NOLINT: and read them back
  bool operator==(const VertexColor&) const = default;
};

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<VertexColor> colors;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;  // three per triangle

  struct Bounds {
    Vec3 min{0}, max{0};
  };

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  bool empty() const { return indices.empty(); }

  uint32_t addVertex(Vec3 position, Vec3 normal, Vec2 uv, Color color = {});
  void addTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Adds the triangle wound so its front faces along `facing`.
  void addTriangleFacing(uint32_t a, uint32_t b, uint32_t c, Vec3 facing);

  // Appends `other` moved by `transform` (normals turned with it), its colours
  // multiplied by `tint`: how static scenery is batched into one mesh.
  void append(const MeshData& other, const Mat4& transform = Mat4(1.f), Color tint = {});
  void transform(const Mat4& transform);
  // Room for this many more vertices and indices, so a builder that knows
  // its size allocates once.
  void reserveMore(size_t vertices, size_t indices);
  // Hands back the arrays' unused capacity.
  void shrinkToFit();
  void setColor(Color color);
  Bounds bounds() const;
  // All arrays the same length and every index in range.
  bool isValid() const;
};

}  // namespace rh
