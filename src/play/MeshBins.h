#pragma once
// Gathers a level's static geometry into one mesh per ground cell, material
// and layer, then makes one static renderer of each: thousands of trees and
// sleepers become a few hundred draws that the renderer can cull by cell.
#include <map>
#include <string>
#include <tuple>

#include "platform/assets/MeshData.h"
#include "platform/render/Material.h"

namespace rh {
class Transform;
class World;
}  // namespace rh

class MeshBins {
 public:
  static constexpr float kCell = 64.f;
  // Fences, sleepers and such: the follow camera stops drawing layers 8-11
  // a couple of hundred metres out.
  static constexpr int kSmallSceneryLayer = 8;

  // `part` moved by `transform`, binned by where its origin lands.
  void add(const rh::MeshData& part, const rh::Mat4& transform, const rh::MaterialPtr& material, int layer = 0,
           rh::Color tint = {});
  // A mesh already in world space, binned by the middle of its bounds.
  void addWorld(const rh::MeshData& mesh, const rh::MaterialPtr& material, int layer = 0);
  // `cellScale` > 1 gathers far, sparse geometry into larger cells.
  void addWorld(rh::MeshData&& mesh, const rh::MaterialPtr& material, int layer = 0, int cellScale = 1);

  // One static renderer per bin, on objects named "<prefix>_<x>_<z>" under `parent`.
  size_t emit(rh::World& world, rh::Transform* parent, const std::string& prefix);
  size_t triangleCount() const;

 private:
  using Key = std::tuple<int, int, int, std::string, int>;
  struct Bin {
    rh::MaterialPtr material;
    int layer = 0;
    rh::MeshData mesh;
  };
  Bin& bin(const rh::Vec3& at, const rh::MaterialPtr& material, int layer, int cellScale = 1);
  std::map<Key, Bin> bins_;
};
