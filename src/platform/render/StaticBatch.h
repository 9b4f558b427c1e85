#pragma once
// Static renderers that share a material and a layer and sit in one cell of
// the ground grid, merged into one world-space mesh drawn with one call.
//
// The merged mesh is never kept in memory: the members' meshes and where
// they stood when merged are enough to write it straight into the GPU's
// buffers, once, and again only when a member moves or leaves.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/assets/MeshData.h"
#include "platform/engine/Handle.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

namespace rh {

class MeshRenderer;

struct StaticBatch {
  struct Member {
    Ref<MeshRenderer> renderer;
    std::shared_ptr<const MeshData> mesh;  // the mesh that was merged
    Mat4 world{1.f};                       // where it stood when merged
    uint32_t firstVertex = 0;              // into the merged vertices
    uint32_t indexCount = 0;               // three per triangle
    uint64_t transformVersion = 0;
    Bounds worldBounds;
    bool visible = true;
  };

  uint64_t serial = 0;  // unique for the process, so GPU copies never mistake a new batch for a freed one
  MaterialPtr material;
  int layer = 0;
  int cellX = 0, cellZ = 0;
  std::vector<Member> members;

  Bounds bounds;              // of the visible members
  size_t drawIndexCount = 0;  // the visible members' indices
  // Bumped when the merged vertices or the drawn triangles change, so GPU copies know to refresh.
  uint64_t vertexRevision = 0;
  uint64_t indexRevision = 0;

  size_t triangleCount() const { return drawIndexCount / 3; }
  // Vertices of every member, merged or about to be.
  size_t vertexCount = 0;

  // Work the batcher owes this batch before the next draw.
  bool needsMerge = false;
  bool needsIndices = false;

  // The merged vertices in world space, members in order:
  // emit(position, unitNormal, color, uv) for each.
  template <class Emit>
  void forEachVertex(Emit&& emit) const;
  // The visible members' triangles, wound to face out, as indices into the
  // merged vertices: emit(a, b, c) for each.
  template <class Emit>
  void forEachTriangle(Emit&& emit) const;
  // Both as one mesh: every vertex and the triangles drawn.
  MeshData mergedMesh() const;
};

template <class Emit>
void StaticBatch::forEachVertex(Emit&& emit) const {
  for (const Member& m : members) {
    const MeshData& mesh = *m.mesh;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m.world)));
    const size_t n = mesh.positions.size();
    for (size_t i = 0; i < n; ++i) {
      const Vec3 nrm = i < mesh.normals.size() ? normalMatrix * mesh.normals[i] : Vec3(0, 1, 0);
      const float len = glm::length(nrm);
      emit(Vec3(m.world * Vec4(mesh.positions[i], 1.f)), len > 0 ? nrm / len : Vec3(0, 1, 0),
           i < mesh.colors.size() ? Color(mesh.colors[i]) : Color{}, i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0, 0));
    }
  }
}

template <class Emit>
void StaticBatch::forEachTriangle(Emit&& emit) const {
  for (const Member& m : members) {
    if (!m.visible) continue;
    const MeshData& mesh = *m.mesh;
    // A mirroring transform turns the winding round; turn it back so the
    // merged faces keep facing out.
    const bool mirrored = glm::determinant(glm::mat3(m.world)) < 0;
    const uint32_t base = m.firstVertex;
    for (uint32_t t = 0; t + 2 < m.indexCount; t += 3) {
      uint32_t a = t, b = t + 1, c = t + 2;
      if (!mesh.indices.empty()) a = mesh.indices[a], b = mesh.indices[b], c = mesh.indices[c];
      if (mirrored) std::swap(b, c);
      emit(base + a, base + b, base + c);
    }
  }
}

}  // namespace rh
