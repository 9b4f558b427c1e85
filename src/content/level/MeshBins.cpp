/*
 * Sorts incoming meshes into bins keyed by cell, material name, layer and distance band, then
 * hands each bin's mesh to a world object. The area filter applies as meshes arrive, so it has to
 * be set before anything is added. Emitting moves the meshes out and removes their bins, all at
 * once or an area at a time.
 */
#include "content/level/MeshBins.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/StaticGeometry.h"

// Floor, not truncation, keeps negative positions in cells of their own: x = -10 at scale 1 falls
// in cell -1, whose middle is -32.
rh::Vec3 MeshBins::cellCentre(const rh::Vec3& at, int cellScale) {
  const float cell = kCell * static_cast<float>(cellScale);
  return {(std::floor(at.x / cell) + 0.5f) * cell, 0, (std::floor(at.z / cell) + 0.5f) * cell};
}

// Asks about the cell's middle, the same spot emit and areas go by, so a bin belongs to exactly
// one area.
bool MeshBins::wants(const rh::Vec3& at, int cellScale) const {
  return !wanted_ || wanted_(areaOf(cellCentre(at, cellScale)));
}

// `lo` must not exceed `hi` on x or z, or the loops find nothing.
bool MeshBins::wantsBetween(const rh::Vec3& lo, const rh::Vec3& hi) const {
  if (!wanted_) return true;
  const Area a = areaOf(lo), b = areaOf(hi);
  for (int z = a.z; z <= b.z; ++z)
    for (int x = a.x; x <= b.x; ++x)
      if (wanted_({x, z})) return true;
  return false;
}

MeshBins::Bin* MeshBins::bin(const rh::Vec3& at, const rh::MaterialPtr& material, int layer, int cellScale,
                             Band band) {
  // Checked before the map is touched, so an unwanted cell leaves no empty bin behind.
  if (!wants(at, cellScale)) return nullptr;
  const float cell = kCell * static_cast<float>(cellScale);
  const int cx = static_cast<int>(std::floor(at.x / cell)), cz = static_cast<int>(std::floor(at.z / cell));
  Bin& b = bins_[Key{cellScale, cx, cz, material->name, layer, band.from, band.to}];
  b.material = material;
  b.layer = layer;
  b.band = band;
  b.cellCentre = cellCentre(at, cellScale);
  return &b;
}

void MeshBins::add(const rh::MeshData& part, const rh::Mat4& transform, const rh::MaterialPtr& material, int layer,
                   rh::Color tint, Band band) {
  // Column 3 of the transform is where the part's origin lands; a part reaching over the cell's
  // edge is not split.
  if (Bin* b = bin(rh::Vec3(transform[3]), material, layer, 1, band)) b->mesh.append(part, transform, tint);
}

void MeshBins::addWorld(const rh::MeshData& mesh, const rh::MaterialPtr& material, int layer) {
  if (mesh.empty()) return;
  const auto bounds = mesh.bounds();
  if (Bin* b = bin((bounds.min + bounds.max) * 0.5f, material, layer)) b->mesh.append(mesh);
}

void MeshBins::addWorld(rh::MeshData&& mesh, const rh::MaterialPtr& material, int layer, int cellScale, Band band) {
  if (mesh.empty()) return;
  const auto b = mesh.bounds();
  Bin* into = bin((b.min + b.max) * 0.5f, material, layer, cellScale, band);
  if (!into) return;
  // The first mesh is moved in whole, which spares a copy; later ones are appended.
  if (into->mesh.empty())
    into->mesh = std::move(mesh);
  else
    into->mesh.append(mesh);
}

namespace {

void emitBin(rh::World& world, rh::Transform* parent, const std::string& name, MeshBins::Band band, int layer,
             rh::Vec3 centre, rh::MeshData&& mesh, const rh::MaterialPtr& material) {
  rh::GameObject& o = world.createObject(name, parent);
  o.setLayer(layer);
  auto& g = o.addComponent<rh::StaticGeometry>(std::move(mesh), material);
  g.drawFrom = band.from;
  g.drawTo = band.to;
  g.lodCentre = centre;
}

}  // namespace

size_t MeshBins::emit(rh::World& world, rh::Transform* parent, const std::string& prefix) {
  size_t made = 0;
  for (auto& [key, b] : bins_) {
    if (b.mesh.empty()) continue;
    // The name leaves out scale, material, layer and band, so several objects can share it.
    emitBin(world, parent, prefix + "_" + std::to_string(std::get<1>(key)) + "_" + std::to_string(std::get<2>(key)),
            b.band, b.layer, b.cellCentre, std::move(b.mesh), b.material);
    ++made;
  }
  bins_.clear();
  return made;
}

// Five filled bins with `most` at 2 come out as 2, 2 and 1 over three calls. Empty bins are erased
// without counting towards `most`.
size_t MeshBins::emit(rh::World& world, rh::Transform* parent, const std::string& prefix, Area area, size_t most) {
  size_t made = 0;
  for (auto it = bins_.begin(); it != bins_.end() && made < most;) {
    Bin& b = it->second;
    if (areaOf(b.cellCentre) != area) {
      ++it;
      continue;
    }
    if (!b.mesh.empty()) {
      emitBin(world, parent,
              prefix + "_" + std::to_string(std::get<1>(it->first)) + "_" + std::to_string(std::get<2>(it->first)),
              b.band, b.layer, b.cellCentre, std::move(b.mesh), b.material);
      ++made;
    }
    it = bins_.erase(it);
  }
  return made;
}

std::vector<MeshBins::Area> MeshBins::areas() const {
  std::vector<Area> out;
  for (const auto& [key, b] : bins_)
    if (!b.mesh.empty()) out.push_back(areaOf(b.cellCentre));
  // unique drops only neighbouring duplicates, so the sort must come first.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

size_t MeshBins::triangleCount() const {
  size_t n = 0;
  for (const auto& [key, b] : bins_) n += b.mesh.triangleCount();
  return n;
}
