#pragma once
// Gathers a level's static geometry into one mesh per ground cell, material
// and layer, then makes one piece of static geometry of each: thousands of
// trees and sleepers become a few hundred draws that the renderer can cull by
// cell, and whose arrays it lets go once they are on the GPU.
#include <limits>
#include <map>
#include <string>
#include <tuple>

#include "platform/assets/MeshData.h"
#include "platform/render/Material.h"

namespace rh {
class Transform;
class World;
}  // namespace rh

// Distances from the camera, across the ground to the middle of the cell,
// within which a bin is drawn: a detailed and a plain version of the same
// things go into the same cell with adjoining bands, and take turns.
struct DetailBand {
  float from = 0;
  float to = std::numeric_limits<float>::infinity();
};

class MeshBins {
 public:
  using Band = DetailBand;
  static constexpr float kCell = 64.f;
  // Fences, sleepers and such: the follow camera stops drawing layers 8-11
  // a couple of hundred metres out.
  static constexpr int kSmallSceneryLayer = 8;

  // `part` moved by `transform`, binned by where its origin lands.
  void add(const rh::MeshData& part, const rh::Mat4& transform, const rh::MaterialPtr& material, int layer = 0,
           rh::Color tint = {}, Band band = {});
  // A mesh already in world space, binned by the middle of its bounds.
  void addWorld(const rh::MeshData& mesh, const rh::MaterialPtr& material, int layer = 0);
  // `cellScale` > 1 gathers far, sparse geometry into larger cells.
  void addWorld(rh::MeshData&& mesh, const rh::MaterialPtr& material, int layer = 0, int cellScale = 1,
                Band band = {});

  // One piece of static geometry per bin, on objects named "<prefix>_<x>_<z>" under `parent`.
  size_t emit(rh::World& world, rh::Transform* parent, const std::string& prefix);
  size_t triangleCount() const;

 private:
  using Key = std::tuple<int, int, int, std::string, int, float, float>;
  struct Bin {
    rh::MaterialPtr material;
    int layer = 0;
    Band band;
    rh::Vec3 cellCentre{0, 0, 0};
    rh::MeshData mesh;
  };
  Bin& bin(const rh::Vec3& at, const rh::MaterialPtr& material, int layer, int cellScale = 1, Band band = {});
  std::map<Key, Bin> bins_;
};
