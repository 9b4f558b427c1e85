/*
 * Grows, merges and checks meshes held as parallel arrays, where one index picks a vertex's
 * position, normal, colour and uv. addVertex and append extend all four together, and the triangle
 * indices refer to them in threes. append carries the work of moving a mesh, and transform reuses
 * it by appending to an empty one.
 */
#include "platform/assets/MeshData.h"

#include <algorithm>
#include <cmath>

namespace rh {
namespace {

// Clamping first keeps values outside 0..1 from wrapping round in the byte. Rounding to nearest
// turns 0.5 into 128, and lets a stored byte survive being read as a float and written back.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

}  // namespace

VertexColor::VertexColor(const Color& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

VertexColor::operator Color() const {
  return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f, static_cast<float>(b) / 255.f,
          static_cast<float>(a) / 255.f};
}

uint32_t MeshData::addVertex(Vec3 position, Vec3 normal, Vec2 uv, Color color) {
  positions.push_back(position);
  normals.push_back(normal);
  uvs.push_back(uv);
  colors.push_back(color);
  return static_cast<uint32_t>(positions.size() - 1);
}

void MeshData::addTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }

void MeshData::addTriangleFacing(uint32_t a, uint32_t b, uint32_t c, Vec3 facing) {
  // The three vertices must already be in the mesh. For (0,0,0), (1,0,0), (0,0,1) the cross
  // product is (0,-1,0), so facing up swaps b and c. A triangle without area keeps the order
  // given.
  const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
  if (glm::dot(n, facing) < 0.f) std::swap(b, c);
  addTriangle(a, b, c);
}

void MeshData::append(const MeshData& other, const Mat4& m, Color tint) {
  // Taken before any vertex is added: with 4 vertices here, the other mesh's index 2 becomes 6.
  const uint32_t base = static_cast<uint32_t>(positions.size());
  // Merged meshes grow by thousands of small appends: by half again rather
  // than double, which leaves less unused room when they are done.
  if (positions.size() + other.positions.size() > positions.capacity())
    reserveMore(std::max(other.positions.size(), positions.size() / 2), 0);
  if (indices.size() + other.indices.size() > indices.capacity())
    indices.reserve(indices.size() + std::max(other.indices.size(), indices.size() / 2));

  // Keeps normals perpendicular under uneven scaling, and needs an invertible matrix. Doubling x
  // turns (1, 1, 0) into (0.5, 1, 0) before it is normalized.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
  // A mirroring transform turns faces inside out; swap the winding back.
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0.f;
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(Vec3(m * Vec4(other.positions[i], 1.f)));
    const Vec3 n = normalMatrix * other.normals[i];
    const float len = glm::length(n);
    // A normal of length zero is kept as it is, since dividing would give NaN.
    normals.push_back(len > 0 ? n / len : n);
    uvs.push_back(other.uvs[i]);
    const Color c = other.colors[i];
    colors.push_back(Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
  }
  for (size_t t = 0; t + 2 < other.indices.size(); t += 3) {
    const uint32_t a = base + other.indices[t], b = base + other.indices[t + 1], c = base + other.indices[t + 2];
    if (mirrored)
      addTriangle(a, c, b);
    else
      addTriangle(a, b, c);
  }
}

void MeshData::transform(const Mat4& m) {
  // Built in a separate mesh, because append reads its source while this one grows.
  MeshData moved;
  moved.append(*this, m);
  *this = std::move(moved);
}

void MeshData::reserveMore(size_t vertices, size_t more) {
  const size_t v = positions.size() + vertices;
  positions.reserve(v);
  normals.reserve(v);
  colors.reserve(v);
  uvs.reserve(v);
  indices.reserve(indices.size() + more);
}

void MeshData::shrinkToFit() {
  positions.shrink_to_fit();
  normals.shrink_to_fit();
  colors.shrink_to_fit();
  uvs.shrink_to_fit();
  indices.shrink_to_fit();
}

void MeshData::setColor(Color color) { std::fill(colors.begin(), colors.end(), color); }

MeshData::Bounds MeshData::bounds() const {
  // An empty mesh gives a box of no size at the origin.
  if (positions.empty()) return {};
  Bounds b{positions[0], positions[0]};
  for (const Vec3& p : positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

// An empty mesh counts as valid.
bool MeshData::isValid() const {
  const size_t n = positions.size();
  if (normals.size() != n || colors.size() != n || uvs.size() != n || indices.size() % 3 != 0) return false;
  return std::all_of(indices.begin(), indices.end(), [n](uint32_t i) { return i < n; });
}

}  // namespace rh
