/*
 * Sorts static renderers into batches by material, layer and ground cell, and keeps each batch's
 * bookkeeping current. An update first drops the members that no longer fit, then places the
 * renderers not yet in memberOf_, then rebuilds the flagged batches and discards the empty ones.
 * No vertex is written during an update: a rebuild records transforms, offsets and counts and
 * raises the revisions, and the merged arrays are produced on demand from those records.
 */
#include "platform/render/StaticBatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace rh {
namespace {

// The cell is not compared, so a member that moves stays in its batch and only causes a merge.
bool stillFits(const MeshRenderer* r, const StaticBatch& b, const StaticBatch::Member& m) {
  return r && r->isStatic && r->mesh == m.mesh && r->sharedMaterial == b.material && r->gameObject().layer() == b.layer;
}

}  // namespace

bool StaticBatcher::isBatched(const MeshRenderer& r) const { return memberOf_.count(r.id()) > 0; }

void StaticBatcher::clear() {
  batches_.clear();
  memberOf_.clear();
}

StaticBatch& StaticBatcher::batchFor(const MeshRenderer& r) {
  const Vec3 c = r.worldBounds().center();
  // Rounding down keeps the cells equal in size across zero: with a cell size of 64, x = -10 falls
  // in cell -1 and x = 10 in cell 0.
  const int cx = static_cast<int>(std::floor(c.x / cellSize_));
  const int cz = static_cast<int>(std::floor(c.z / cellSize_));
  const int layer = r.gameObject().layer();
  const size_t vertices = r.mesh->positions.size();
  for (auto& b : batches_)
    if (b->material == r.sharedMaterial && b->layer == layer && b->cellX == cx && b->cellZ == cz &&
        (b->vertexCount + vertices <= kMaxBatchVertices || b->members.empty()))
      return *b;
  static uint64_t nextSerial = 0;
  auto b = std::make_unique<StaticBatch>();
  b->serial = ++nextSerial;
  b->material = r.sharedMaterial;
  b->layer = layer;
  b->cellX = cx;
  b->cellZ = cz;
  // The batches are held by pointer, so the addresses in memberOf_ stay valid when this vector
  // grows.
  batches_.push_back(std::move(b));
  return *batches_.back();
}

void StaticBatcher::update(const std::vector<MeshRenderer*>& staticRenderers) {
  // Members first: the ones that left (destroyed, no longer static, another
  // mesh, material or layer) go, and will join a fitting batch below.
  for (auto& bp : batches_) {
    StaticBatch& b = *bp;
    for (size_t i = 0; i < b.members.size();) {
      StaticBatch::Member& m = b.members[i];
      MeshRenderer* r = m.renderer.get();
      if (!stillFits(r, b, m)) {
        // The id comes from the handle, since r may be null here.
        memberOf_.erase(m.renderer.id());
        b.vertexCount -= m.mesh->positions.size();
        b.members.erase(b.members.begin() + static_cast<std::ptrdiff_t>(i));
        b.needsMerge = true;
        continue;
      }
      const bool visible = r->isActiveAndEnabled();
      if (visible != m.visible) {
        m.visible = visible;
        b.needsIndices = true;
      }
      if (r->transform().version() != m.transformVersion) b.needsMerge = true;
      ++i;
    }
  }
  for (MeshRenderer* r : staticRenderers) {
    if (!r || !r->isStatic || !r->mesh || !r->sharedMaterial || memberOf_.count(r->id())) continue;
    StaticBatch& b = batchFor(*r);
    StaticBatch::Member m;
    m.renderer = r;
    m.mesh = r->mesh;
    m.visible = r->isActiveAndEnabled();
    // Counted at once, so that the next batchFor sees the room as taken: 60000 vertices plus 6000
    // would pass 65535 and open another batch.
    b.vertexCount += r->mesh->positions.size();
    b.members.push_back(std::move(m));
    b.needsMerge = true;
    memberOf_[r->id()] = &b;
  }
  for (auto& b : batches_) {
    if (b->needsMerge) rebuildVertices(*b);
    if (b->needsIndices) rebuildIndices(*b);
  }
  std::erase_if(batches_, [](const std::unique_ptr<StaticBatch>& b) { return b->members.empty(); });
}

void StaticBatcher::rebuildVertices(StaticBatch& b) {
  uint32_t vertices = 0;
  for (StaticBatch::Member& m : b.members) {
    const MeshRenderer* r = m.renderer.get();
    const MeshData& mesh = *m.mesh;
    const size_t n = mesh.positions.size();
    m.world = r->transform().localToWorld();
    m.firstVertex = vertices;
    // Rounded down to whole triangles: 10 indices count as 9.
    m.indexCount = static_cast<uint32_t>((mesh.indices.empty() ? n : mesh.indices.size()) / 3 * 3);
    m.transformVersion = r->transform().version();
    m.worldBounds = r->worldBounds();
    vertices += static_cast<uint32_t>(n);
  }
  b.needsMerge = false;
  ++b.vertexRevision;
  ++rebuilds_;
  // Also clears needsIndices, so a batch flagged for both is not indexed twice.
  rebuildIndices(b);
}

void StaticBatcher::rebuildIndices(StaticBatch& b) {
  b.drawIndexCount = 0;
  b.bounds = Bounds{};
  for (const StaticBatch::Member& m : b.members) {
    // A hidden member keeps its vertices and offsets, so switching it off changes only the
    // indices.
    if (!m.visible) continue;
    b.bounds.encapsulate(m.worldBounds);
    b.drawIndexCount += m.indexCount;
  }
  b.needsIndices = false;
  ++b.indexRevision;
}

MeshData StaticBatch::mergedMesh() const {
  MeshData out;
  out.positions.reserve(vertexCount);
  forEachVertex([&out](const Vec3& p, const Vec3& n, const Color& c, const Vec2& uv) {
    out.positions.push_back(p);
    out.normals.push_back(n);
    out.colors.push_back(c);
    out.uvs.push_back(uv);
  });
  out.indices.reserve(drawIndexCount);
  forEachTriangle([&out](uint32_t a, uint32_t b, uint32_t c) { out.addTriangle(a, b, c); });
  return out;
}

}  // namespace rh
