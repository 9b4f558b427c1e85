#include "platform/render/MeshRenderer.h"

#include "platform/engine/Transform.h"

namespace rh {

Bounds meshBounds(const MeshData& mesh) {
  Bounds b;
  for (const Vec3& p : mesh.positions) b.encapsulate(p);
  return b;
}

Material& MeshRenderer::material() {
  if (!ownsMaterial_ || !sharedMaterial) {
    sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return *sharedMaterial;
}

const Bounds& MeshRenderer::localBounds() const {
  // A weak pointer, so a new mesh at a freed mesh's address is never mistaken for it.
  if (boundsFor_.expired() || boundsFor_.lock() != mesh || boundsRevision_ != meshRevision) {
    localBounds_ = mesh ? meshBounds(*mesh) : Bounds{};
    boundsFor_ = mesh;
    boundsRevision_ = meshRevision;
  }
  return localBounds_;
}

Bounds MeshRenderer::worldBounds() const { return localBounds().transformed(transform().localToWorld()); }

}  // namespace rh
