#pragma once
// Everything a level's land and scenery are built from, planned once: the
// ground with its fields and flats, where the villages, farms and station
// surroundings go. After planning nothing changes, so any area of the level
// can be built from it at any time, on any thread, and comes out the same:
// the scene builds what is around the camera and lets go of what is far.
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "content/level/LevelDefinition.h"
#include "content/level/LevelMaterials.h"
#include "content/level/MeshBins.h"
#include "content/level/SceneryBuilder.h"
#include "content/level/Terrain.h"
#include "content/level/TrackBuilder.h"
#include "content/level/TrackSideBuilder.h"

class LevelScenery {
 public:
  LevelScenery(LevelDefinitionPtr level, LevelMaterials materials);
  LevelScenery(const LevelScenery&) = delete;
  LevelScenery& operator=(const LevelScenery&) = delete;

  // The bins of every area `wanted` says yes to. `threads` cut the ground at
  // once; `cancel`, once set, ends the work early with whatever is done.
  MeshBins build(const std::function<bool(MeshBins::Area)>& wanted, unsigned threads,
                 const std::atomic<bool>* cancel = nullptr) const;
  // The areas with something in them whose square comes within `radius` of
  // `at` across the ground, nearest first.
  std::vector<MeshBins::Area> areasNear(const rh::Vec3& at, float radius) const;
  // Across the ground from `at` to the nearest point of the area's square.
  static float distance(const rh::Vec3& at, MeshBins::Area area);

  const Terrain& terrain() const { return *terrain_; }
  const TrackBuilder& track() const { return *track_; }
  const TrackSideBuilder& side() const { return *side_; }
  const LevelMaterials& materials() const { return materials_; }
  const LevelDefinition& level() const { return *level_; }

 private:
  LevelDefinitionPtr level_;
  LevelMaterials materials_;
  std::unique_ptr<Terrain> terrain_;
  std::unique_ptr<TrackSideBuilder> side_;
  std::unique_ptr<SceneryBuilder> scenery_;
  std::unique_ptr<TrackBuilder> track_;
};
