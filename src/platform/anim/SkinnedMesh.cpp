/*
 * Appends rigid parts to one mesh; resizing tags only the new vertices.
 */
#include "platform/anim/SkinnedMesh.h"

namespace rh {

void SkinnedMesh::add(const MeshData& part, Bone b) {
  mesh.append(part);
  bone.resize(mesh.positions.size(), static_cast<uint8_t>(b));
}

}  // namespace rh
