#pragma once
// Geometry that stays as it is for the life of its scene (a level's ground and
// scenery, already merged by area), drawn at its object's transform with one
// material.
//
// The renderer takes every piece to the GPU on the first frame it is in the
// scene and then the arrays are let go: a level's hundreds of thousands of
// triangles are not held twice, and never all at once beside the binning of
// the first frames. What stays is the box and the counts. A run without a
// renderer keeps the arrays, as does a piece marked `keepReadable`.
//
// Unlike a static MeshRenderer a piece is never merged with others, so it may
// move, switch off or go away at no cost; only its mesh cannot be read or
// changed once it is on the GPU (setMesh gives it a new one).
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/assets/MeshData.h"
#include "platform/engine/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

namespace rh {

class StaticGeometry : public Component {
  RH_COMPONENT(StaticGeometry)
 public:
  StaticGeometry() = default;
  StaticGeometry(MeshData mesh, MaterialPtr material);
  // A copy gets the arrays if this piece still holds them, else nothing to draw.
  StaticGeometry(const StaticGeometry& o);

  MaterialPtr sharedMaterial;
  bool keepReadable = false;

  // Level of detail: drawn only while the camera is at least `drawFrom` and
  // less than `drawTo` from `lodCentre` (in the object's space), measured
  // across the ground (x and z). Two versions of one area given the same
  // centre and adjoining bands take turns: never both, never neither.
  float drawFrom = 0;
  float drawTo = std::numeric_limits<float>::infinity();
  Vec3 lodCentre{0, 0, 0};
  bool inLodBand(const Vec3& eye) const;

  void setMesh(MeshData mesh);
  // The arrays; null once they went to the GPU.
  const MeshData* mesh() const { return mesh_.get(); }
  bool readable() const { return mesh_ != nullptr; }

  const Bounds& localBounds() const { return bounds_; }
  Bounds worldBounds() const;
  size_t vertexCount() const { return vertices_; }
  size_t triangleCount() const { return triangles_; }
  // Unique for the process and new with every mesh, so a GPU copy knows
  // whether it is still this piece's.
  uint64_t revision() const { return revision_; }

  // The renderer's word that it holds its own copy of this revision, and
  // where it keeps it: a draw then finds the copy without a search (the
  // renderer checks the place still holds this revision).
  void uploaded(uint32_t slot);
  uint32_t gpuSlot() const { return gpuSlot_; }

 private:
  std::unique_ptr<MeshData> mesh_;
  Bounds bounds_;
  size_t vertices_ = 0, triangles_ = 0;
  uint64_t revision_ = 0;
  uint32_t gpuSlot_ = 0;
};

}  // namespace rh
