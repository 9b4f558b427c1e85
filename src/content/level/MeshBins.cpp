#include "content/level/MeshBins.h"

#include <cmath>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/StaticGeometry.h"

MeshBins::Bin& MeshBins::bin(const rh::Vec3& at, const rh::MaterialPtr& material, int layer, int cellScale,
                             Band band) {
  const float cell = kCell * static_cast<float>(cellScale);
  const int cx = static_cast<int>(std::floor(at.x / cell)), cz = static_cast<int>(std::floor(at.z / cell));
  Bin& b = bins_[Key{cellScale, cx, cz, material->name, layer, band.from, band.to}];
  b.material = material;
  b.layer = layer;
  b.band = band;
  b.cellCentre = {(static_cast<float>(cx) + 0.5f) * cell, 0, (static_cast<float>(cz) + 0.5f) * cell};
  return b;
}

void MeshBins::add(const rh::MeshData& part, const rh::Mat4& transform, const rh::MaterialPtr& material, int layer,
                   rh::Color tint, Band band) {
  bin(rh::Vec3(transform[3]), material, layer, 1, band).mesh.append(part, transform, tint);
}

void MeshBins::addWorld(const rh::MeshData& mesh, const rh::MaterialPtr& material, int layer) {
  if (mesh.empty()) return;
  const auto b = mesh.bounds();
  bin((b.min + b.max) * 0.5f, material, layer).mesh.append(mesh);
}

void MeshBins::addWorld(rh::MeshData&& mesh, const rh::MaterialPtr& material, int layer, int cellScale, Band band) {
  if (mesh.empty()) return;
  const auto b = mesh.bounds();
  Bin& into = bin((b.min + b.max) * 0.5f, material, layer, cellScale, band);
  if (into.mesh.empty())
    into.mesh = std::move(mesh);
  else
    into.mesh.append(mesh);
}

size_t MeshBins::emit(rh::World& world, rh::Transform* parent, const std::string& prefix) {
  size_t made = 0;
  for (auto& [key, b] : bins_) {
    if (b.mesh.empty()) continue;
    rh::GameObject& o = world.createObject(
        prefix + "_" + std::to_string(std::get<1>(key)) + "_" + std::to_string(std::get<2>(key)), parent);
    o.setLayer(b.layer);
    auto& g = o.addComponent<rh::StaticGeometry>(std::move(b.mesh), b.material);
    g.drawFrom = b.band.from;
    g.drawTo = b.band.to;
    g.lodCentre = b.cellCentre;
    ++made;
  }
  bins_.clear();
  return made;
}

size_t MeshBins::triangleCount() const {
  size_t n = 0;
  for (const auto& [key, b] : bins_) n += b.mesh.triangleCount();
  return n;
}
