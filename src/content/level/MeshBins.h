#pragma once
// Gathers a level's static geometry into one mesh per ground cell, material
// and layer, then makes one piece of static geometry of each: thousands of
// trees and sleepers become a few hundred draws that the renderer can cull by
// cell, and whose arrays it lets go once they are on the GPU.
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <cmath>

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

  // Bins group into square areas this wide, the pieces a level is built and
  // let go of in as the camera travels (a multiple of every cell size).
  static constexpr float kArea = 512.f;
  struct Area {
    int x = 0, z = 0;
    auto operator<=>(const Area&) const = default;
  };
  static Area areaOf(const rh::Vec3& at) {
    return {static_cast<int>(std::floor(at.x / kArea)), static_cast<int>(std::floor(at.z / kArea))};
  }

  // From now on only what falls in an area `wanted` says yes to is kept; the
  // rest is dropped as it comes (none: everything is kept).
  void keepOnly(std::function<bool(Area)> wanted) { wanted_ = std::move(wanted); }
  // Whether something at `at` would be kept: builders ask before they make a mesh for nothing.
  bool wants(const rh::Vec3& at, int cellScale = 1) const;
  // Whether anything in the box from `lo` to `hi` (across the ground) could be kept.
  bool wantsBetween(const rh::Vec3& lo, const rh::Vec3& hi) const;
  bool wantsArea(Area a) const { return !wanted_ || wanted_(a); }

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
  // The same for the bins of one area only, which are then let go of; at
  // most `most` of them, the rest staying for a later call.
  size_t emit(rh::World& world, rh::Transform* parent, const std::string& prefix, Area area,
              size_t most = static_cast<size_t>(-1));
  // The areas that hold something, each once.
  std::vector<Area> areas() const;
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
  // Null when the area of the cell is not wanted.
  Bin* bin(const rh::Vec3& at, const rh::MaterialPtr& material, int layer, int cellScale = 1, Band band = {});
  static rh::Vec3 cellCentre(const rh::Vec3& at, int cellScale);
  std::map<Key, Bin> bins_;
  std::function<bool(Area)> wanted_;
};
