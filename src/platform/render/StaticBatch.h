#pragma once
// Static renderers that share a material and a layer and sit in one cell of
// the ground grid, merged into one world-space mesh drawn with one call.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/render/Bounds.h"
#include "platform/assets/MeshData.h"
#include "platform/render/Material.h"

namespace rh {

class MeshRenderer;

struct StaticBatch {
  struct Member {
    Ref<MeshRenderer> renderer;
    std::shared_ptr<const MeshData> mesh;  // the mesh that was merged
    uint32_t firstIndex = 0;               // into merged.indices
    uint32_t indexCount = 0;
    uint64_t transformVersion = 0;
    Bounds worldBounds;
    bool visible = true;
  };

  uint64_t serial = 0;  // unique for the process, so GPU copies never mistake a new batch for a freed one
  MaterialPtr material;
  int layer = 0;
  int cellX = 0, cellZ = 0;
  std::vector<Member> members;

  MeshData merged;                    // every member, world space
  std::vector<uint32_t> drawIndices;  // the triangles of visible members
  Bounds bounds;                      // of the visible members
  // Bumped when `merged` or `drawIndices` change, so GPU copies know to refresh.
  uint64_t vertexRevision = 0;
  uint64_t indexRevision = 0;

  size_t triangleCount() const { return drawIndices.size() / 3; }
  // Vertices of every member, merged or about to be.
  size_t vertexCount = 0;

  // Work the batcher owes this batch before the next draw.
  bool needsMerge = false;
  bool needsIndices = false;
};

}  // namespace rh
