#include "content/level/LevelScenery.h"

#include <algorithm>
#include <cmath>
#include <utility>

LevelScenery::LevelScenery(LevelDefinitionPtr level, LevelMaterials materials)
    : level_(std::move(level)), materials_(std::move(materials)) {
  terrain_ = std::make_unique<Terrain>(*level_);
  side_ = std::make_unique<TrackSideBuilder>(*level_, *terrain_, materials_);
  scenery_ = std::make_unique<SceneryBuilder>(*level_, *terrain_, materials_);
  // Both shape the ground, so they plan before anything is cut from it.
  side_->plan();
  scenery_->plan();
  track_ = std::make_unique<TrackBuilder>(*level_, *terrain_, materials_);
}

MeshBins LevelScenery::build(const std::function<bool(MeshBins::Area)>& wanted, unsigned threads,
                             const std::atomic<bool>* cancel) const {
  auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
  MeshBins bins;
  bins.keepOnly(wanted);
  for (Terrain::Chunk& chunk : terrain_->meshes(wanted, threads)) {
    // Both versions of a chunk by the line share its cell, and so the spot their bands are measured from.
    MeshBins::Band band;
    if (chunk.detail == Terrain::Chunk::Detail::Fine) band.to = chunk.lodDistance;
    if (chunk.detail == Terrain::Chunk::Detail::Coarse) band = {chunk.lodDistance, chunk.farDistance};
    if (chunk.detail == Terrain::Chunk::Detail::Far) band.from = chunk.farDistance;
    if (chunk.detail == Terrain::Chunk::Detail::Whole) band.to = chunk.lodDistance;
    if (chunk.detail == Terrain::Chunk::Detail::Hollow) band.from = chunk.lodDistance;
    const bool alone = chunk.detail == Terrain::Chunk::Detail::Only || chunk.detail == Terrain::Chunk::Detail::Whole ||
                       chunk.detail == Terrain::Chunk::Detail::Hollow;
    const int cellScale = chunk.far && alone ? 4 : 1;
    bins.addWorld(std::move(chunk.mesh), materials_.ground, 0, cellScale, band);
  }
  if (cancelled()) return bins;
  for (const rh::MeshData& water : terrain_->water()) bins.addWorld(water, materials_.water);
  track_->buildLooks(bins);
  if (cancelled()) return bins;
  side_->build(bins);
  // The scenery draws from its random sequence as it goes: every build starts
  // from the planned state, so an area comes out the same whatever else is built with it.
  SceneryBuilder scenery = *scenery_;
  scenery.build(bins);
  return bins;
}

float LevelScenery::distance(const rh::Vec3& at, MeshBins::Area area) {
  const float x0 = static_cast<float>(area.x) * MeshBins::kArea, z0 = static_cast<float>(area.z) * MeshBins::kArea;
  const float dx = std::max({x0 - at.x, 0.f, at.x - (x0 + MeshBins::kArea)});
  const float dz = std::max({z0 - at.z, 0.f, at.z - (z0 + MeshBins::kArea)});
  return std::sqrt(dx * dx + dz * dz);
}

std::vector<MeshBins::Area> LevelScenery::areasNear(const rh::Vec3& at, float radius) const {
  std::vector<MeshBins::Area> out;
  const MeshBins::Area lo = MeshBins::areaOf(at - rh::Vec3(radius, 0, radius));
  const MeshBins::Area hi = MeshBins::areaOf(at + rh::Vec3(radius, 0, radius));
  // The land reaches this far from the line; an area's middle is at most this much farther from its corners.
  const float reach = Terrain::kMargin + MeshBins::kArea * 0.7072f;
  for (int z = lo.z; z <= hi.z; ++z)
    for (int x = lo.x; x <= hi.x; ++x) {
      const MeshBins::Area a{x, z};
      if (distance(at, a) > radius) continue;
      const float cx = (static_cast<float>(x) + 0.5f) * MeshBins::kArea;
      const float cz = (static_cast<float>(z) + 0.5f) * MeshBins::kArea;
      if (terrain_->nearest(cx, cz).distance <= reach) out.push_back(a);
    }
  std::sort(out.begin(), out.end(), [&](MeshBins::Area a, MeshBins::Area b) {
    return std::pair(distance(at, a), a) < std::pair(distance(at, b), b);
  });
  return out;
}
