/*
 * Takes over a mesh, derives its box and counts, and stamps it with a fresh revision. Those
 * figures are stored apart from the arrays, so they still answer after uploaded() has released the
 * mesh.
 */
#include "platform/render/StaticGeometry.h"

#include <atomic>
#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace rh {
namespace {

// The first value is 1, which leaves 0 for a piece that never had a mesh.
uint64_t nextRevision() {
  static std::atomic<uint64_t> next{0};
  return ++next;
}

}  // namespace

StaticGeometry::StaticGeometry(MeshData mesh, MaterialPtr material) : sharedMaterial(std::move(material)) {
  setMesh(std::move(mesh));
}

StaticGeometry::StaticGeometry(const StaticGeometry& o)
    : Component(o),
      sharedMaterial(o.sharedMaterial),
      keepReadable(o.keepReadable),
      drawFrom(o.drawFrom),
      drawTo(o.drawTo),
      lodCentre(o.lodCentre) {
  // Going through setMesh gives the copy its own revision; the GPU slot is not copied.
  if (o.mesh_) setMesh(*o.mesh_);
}

void StaticGeometry::setMesh(MeshData mesh) {
  mesh.shrinkToFit();
  bounds_ = meshBounds(mesh);
  vertices_ = mesh.vertexCount();
  triangles_ = (mesh.indices.empty() ? mesh.vertexCount() : mesh.indices.size()) / 3;
  mesh_ = std::make_unique<MeshData>(std::move(mesh));
  revision_ = nextRevision();
}

Bounds StaticGeometry::worldBounds() const { return bounds_.transformed(transform().localToWorld()); }

bool StaticGeometry::inLodBand(const Vec3& eye) const {
  if (drawFrom <= 0 && std::isinf(drawTo)) return true;
  const Vec3 c = Vec3(transform().localToWorld() * Vec4(lodCentre, 1.f));
  // At distance 50, a band ending at 50 is out and one starting at 50 is in.
  const float d = glm::length(Vec2(eye.x - c.x, eye.z - c.z));
  return d >= drawFrom && d < drawTo;
}

void StaticGeometry::uploaded(uint32_t slot) {
  gpuSlot_ = slot;
  if (!keepReadable) mesh_.reset();
}

}  // namespace rh
