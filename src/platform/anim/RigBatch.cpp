/*
 * Skins a list of figures into one vertex and index list on the object's MeshRenderer. The late
 * update runs the rebuild only where the world has a RenderSystem. Each rebuild asks a figure for
 * its pose, then rewrites the shared mesh from empty.
 */
#include "platform/anim/RigBatch.h"

#include "platform/anim/CharacterAnimator.h"
#include "platform/assets/MeshData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace rh {

void RigBatch::add(CharacterAnimator& member) {
  for (const Ref<CharacterAnimator>& m : members_)
    if (m.get() == &member) return;
  members_.emplace_back(&member);
}

size_t RigBatch::vertexCount() const { return mesh_ ? mesh_->positions.size() : 0; }

void RigBatch::onCloned(const CloneMap& map) {
  // Points each entry at what the clone map gives for it, and lets go of the mesh so that the next
  // rebuild makes one of the copy's own.
  for (auto& m : members_) m = map.map(m);
  mesh_.reset();
}

void RigBatch::onLateUpdate() {
  if (RenderSystem::of(world())) Rebuild();
}

void RigBatch::Rebuild() {
  auto* renderer = gameObject().getComponent<MeshRenderer>();
  if (!renderer) return;
  if (!mesh_ || renderer->mesh != mesh_) {
    mesh_ = std::make_shared<MeshData>();
    renderer->mesh = mesh_;
  }
  MeshData& out = *mesh_;
  out.positions.clear();
  out.normals.clear();
  out.colors.clear();
  out.uvs.clear();
  out.indices.clear();
  // Dead members go first, because the loop below uses each pointer unchecked.
  std::erase_if(members_, [](const Ref<CharacterAnimator>& m) { return !m.get(); });
  for (const Ref<CharacterAnimator>& ref : members_) {
    CharacterAnimator* a = ref.get();
    if (!a->isActiveAndEnabled() || !a->skin) continue;
    // Does nothing if the figure was already posed this frame, so the update order of batch and
    // figures does not matter.
    a->Evaluate();
    const SkinnedMesh& s = *a->skin;
    const auto& m = a->skinMatrices();
    const auto base = static_cast<uint32_t>(out.positions.size());
    const size_t n = s.mesh.positions.size();
    for (size_t i = 0; i < n; ++i) {
      const Mat4& k = m[s.bone[i]];
      out.positions.push_back(Vec3(k * Vec4(s.mesh.positions[i], 1.f)));
      out.normals.push_back(glm::normalize(glm::mat3(k) * s.mesh.normals[i]));
    }
    out.colors.insert(out.colors.end(), s.mesh.colors.begin(), s.mesh.colors.end());
    out.uvs.insert(out.uvs.end(), s.mesh.uvs.begin(), s.mesh.uvs.end());
    // Indices count from the figure's own first vertex: after 500 vertices, its index 3 becomes
    // 503.
    for (uint32_t index : s.mesh.indices) out.indices.push_back(base + index);
  }
  ++renderer->meshRevision;
}

}  // namespace rh
