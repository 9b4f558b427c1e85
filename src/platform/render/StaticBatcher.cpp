#include "platform/render/StaticBatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace rh {
namespace {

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
  MeshData& out = b.merged;
  out.positions.clear();
  out.normals.clear();
  out.colors.clear();
  out.uvs.clear();
  out.indices.clear();
  for (StaticBatch::Member& m : b.members) {
    const MeshRenderer* r = m.renderer.get();
    const MeshData& mesh = *m.mesh;
    const Mat4& world = r->transform().localToWorld();
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    const bool mirrored = glm::determinant(glm::mat3(world)) < 0;
    const auto base = static_cast<uint32_t>(out.positions.size());
    const size_t n = mesh.positions.size();
    for (size_t i = 0; i < n; ++i) {
      out.positions.push_back(Vec3(world * Vec4(mesh.positions[i], 1.f)));
      const Vec3 nrm = i < mesh.normals.size() ? normalMatrix * mesh.normals[i] : Vec3(0, 1, 0);
      const float len = glm::length(nrm);
      out.normals.push_back(len > 0 ? nrm / len : Vec3(0, 1, 0));
      out.colors.push_back(i < mesh.colors.size() ? mesh.colors[i] : Color{});
      out.uvs.push_back(i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0, 0));
    }
    m.firstIndex = static_cast<uint32_t>(out.indices.size());
    const size_t count = mesh.indices.empty() ? n : mesh.indices.size();
    for (size_t t = 0; t + 2 < count; t += 3) {
      uint32_t i0, i1, i2;
      if (mesh.indices.empty()) {
        i0 = static_cast<uint32_t>(t), i1 = i0 + 1, i2 = i0 + 2;
      } else {
        i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
      }
      // A mirroring transform turns the winding round; turn it back so the
      // merged faces keep facing out.
      if (mirrored) std::swap(i1, i2);
      out.indices.insert(out.indices.end(), {base + i0, base + i1, base + i2});
    }
    m.indexCount = static_cast<uint32_t>(out.indices.size()) - m.firstIndex;
    m.transformVersion = r->transform().version();
    m.worldBounds = r->worldBounds();
  }
  b.needsMerge = false;
  ++b.vertexRevision;
  ++rebuilds_;
  rebuildIndices(b);
}

void StaticBatcher::rebuildIndices(StaticBatch& b) {
  b.drawIndices.clear();
  b.bounds = Bounds{};
  bool all = true;
  for (const StaticBatch::Member& m : b.members) {
    if (!m.visible) {
      all = false;
      continue;
    }
    b.bounds.encapsulate(m.worldBounds);
  }
  if (all) {
    b.drawIndices = b.merged.indices;
  } else {
    for (const StaticBatch::Member& m : b.members)
      if (m.visible)
        b.drawIndices.insert(b.drawIndices.end(), b.merged.indices.begin() + m.firstIndex,
                             b.merged.indices.begin() + m.firstIndex + m.indexCount);
  }
  b.needsIndices = false;
  ++b.indexRevision;
}

}  // namespace rh
