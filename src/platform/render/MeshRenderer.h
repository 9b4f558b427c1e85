#pragma once
// Draws a mesh with a material at its object's transform.
//
// Static renderers are merged with the other static renderers that share
// their material and layer into a few large buffers, once: on software GL one
// draw call costs far more than a thousand triangles. A static renderer may
// still be switched off or moved; its batch is rebuilt then, so mark only
// scenery that rarely changes.
#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Bounds.h"
#include "platform/assets/MeshData.h"
#include "platform/render/Material.h"

namespace rh {

class MeshRenderer : public Component {
  RH_COMPONENT(MeshRenderer)
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<const MeshData> mesh, MaterialPtr material)
      : mesh(std::move(mesh)), sharedMaterial(std::move(material)) {}
  // A copy shares the mesh and the shared material; an instanced material
  // is instanced again by the copy when it asks for it.
  MeshRenderer(const MeshRenderer& o)
      : Component(o),
        mesh(o.mesh),
        sharedMaterial(o.sharedMaterial),
        isStatic(o.isStatic),
        lightmapIndex(o.lightmapIndex),
        lightmapScaleOffset(o.lightmapScaleOffset) {}

  std::shared_ptr<const MeshData> mesh;
  // Raised by whoever rewrites the mesh's arrays in place (an animated batch
  // does, every frame): the renderer takes the new vertices to the GPU and
  // the bounds are measured again.
  uint64_t meshRevision = 0;
  MaterialPtr sharedMaterial;
  bool isStatic = false;
  // Baked lighting bookkeeping the game copies between renderers; -1: none.
  int lightmapIndex = -1;
  Vec4 lightmapScaleOffset{1, 1, 0, 0};

  // This renderer's own material: the first call replaces the shared one by a
  // copy, so changes affect this renderer alone. Never null.
  Material& material();

  // The mesh's box in its own space (cached per mesh).
  const Bounds& localBounds() const;
  Bounds worldBounds() const;

 private:
  bool ownsMaterial_ = false;
  mutable std::weak_ptr<const MeshData> boundsFor_;
  mutable uint64_t boundsRevision_ = 0;
  mutable Bounds localBounds_;
};

// The box around a mesh's positions.
Bounds meshBounds(const MeshData& mesh);

}  // namespace rh
