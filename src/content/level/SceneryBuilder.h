#pragma once
// The land around the line: fields, farms, villages around the stations,
// woods and single trees, hedges and fences, generated from the level's seed
// and densities, plus whatever the level places by hand. plan() decides where
// the fields and villages go (they shape and paint the ground), build() puts
// everything on the finished ground.
#include <vector>

#include "content/Noise.h"
#include "content/level/LevelDefinition.h"
#include "content/level/LevelMaterials.h"
#include "content/level/MeshBins.h"
#include "content/level/SceneryMeshes.h"
#include "content/level/Terrain.h"

class SceneryBuilder {
 public:
  SceneryBuilder(const LevelDefinition& level, Terrain& terrain, const LevelMaterials& materials)
      : level_(level), terrain_(terrain), materials_(materials), rng_(level.scenery.seed) {}

  void plan();
  // Only the parts in the areas the bins want are made; each comes out the
  // same whichever others are built with it.
  void build(MeshBins& bins);

 private:
  struct Lot {
    rh::Vec2 centre;
    float radius;
  };
  struct Placement {
    rh::Vec3 position;
    float heading;
  };
  // A spot beside the line; the ground's height there only when asked for,
  // as finding it works out the land round the spot.
  Placement byTrack(float at, float offset, bool withHeight = true) const;
  bool free(rh::Vec2 p, float radius) const;
  void claim(rh::Vec2 p, float radius) { lots_.push_back({p, radius}); }
  bool inField(rh::Vec2 p, float margin) const;
  void village(MeshBins& bins, rh::Noise rng, rh::Vec2 centre, float heading, rh::Vec2 size, int houses);
  void farm(MeshBins& bins, rh::Noise rng, rh::Vec2 at, float heading);
  void item(MeshBins& bins, rh::Noise rng, const SceneryItem& item);
  // A house as near, far and farther cameras see it, each in its own band of distances.
  void house(MeshBins& bins, const scenery::HouseStyle& style, const rh::Mat4& where) const;
  void trees(MeshBins& bins);
  // A tree from a handful of shapes made once, sized, turned and tinted; the
  // cheaper shape of it where it stands far from the line.
  void plant(MeshBins& bins, rh::Noise& rng, rh::Vec3 at, bool pine, float height);
  void fences(MeshBins& bins);

  // A tree shows its detailed shape to a camera nearer than this.
  static constexpr float kDetailedTreesDrawn = 320.f;
  // Past this the fog has all but swallowed a tree.
  static constexpr float kTreesDrawn = 950.f;

  const LevelDefinition& level_;
  Terrain& terrain_;
  const LevelMaterials& materials_;
  rh::Noise rng_;  // the plan's chances, and then the tree shapes'
  std::vector<Terrain::Field> fields_;
  std::vector<Lot> lots_;
  struct Town {
    rh::Vec2 centre;
    float heading;
    rh::Vec2 size;
    int houses;
  };
  std::vector<Town> towns_;
  std::vector<rh::Vec2> farms_;
  std::vector<rh::MeshData> pines_, broadleaves_, bushes_;
  std::vector<rh::MeshData> distantPines_, distantBroadleaves_;  // the same trees, made cheaper
  std::vector<rh::MeshData> farPines_;                           // and a pine cheaper still
  std::vector<rh::MeshData> farBushes_;                          // the bushes as a far camera sees them
  // A bush near the camera and its far shape beyond.
  void addBush(MeshBins& bins, size_t kind, const rh::Mat4& where) const;
};
