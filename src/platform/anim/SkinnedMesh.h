#pragma once
// A figure's mesh in its rest pose (the figure's own space) with the bone
// that carries each vertex. Every vertex follows one bone rigidly, which
// suits figures made of solid parts and keeps skinning to one matrix a vertex.
#include <cstdint>
#include <vector>

#include "platform/anim/BipedRig.h"
#include "platform/assets/MeshData.h"

namespace rh {

struct SkinnedMesh {
  MeshData mesh;
  std::vector<uint8_t> bone;  // one per vertex: a Bone

  // Adds `part` (in the figure's space) carried by bone `b`.
  void add(const MeshData& part, Bone b);
  bool isValid() const { return mesh.isValid() && bone.size() == mesh.positions.size(); }
};

}  // namespace rh
