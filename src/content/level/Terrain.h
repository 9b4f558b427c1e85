#pragma once
// The ground of a level: rolling land from seeded noise that rises into hills
// away from the line, a bed levelled under the track, a valley under each
// bridge, a hill over each tunnel, flat ground at stations and towns, and
// fields painted into the grass. height() is the one shape everything stands
// on; meshes() cuts it into chunks, finer near the line.
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "content/level/LevelDefinition.h"
#include "content/level/MeshBins.h"
#include "platform/assets/MeshData.h"

class Terrain {
 public:
  static constexpr float kChunk = 64.f;        // metres; the renderer batches per cell of this size
  static constexpr float kBedDepth = 1.1f;     // ground under the track, below the rail tops
  static constexpr float kBedHalfWidth = 3.5f;  // the bed reaches this far either side of the line
  static constexpr float kBedBank = 0.6f;       // rise per metre of ground that flats raise beside the bed
  static constexpr float kTunnelCover = 9.5f;  // the hill over a tunnel, above the rail tops
  static constexpr float kPortalDepth = 9.f;   // how far a portal's block reaches into its hill

  struct Field {
    rh::Vec2 centre, halfSize;
    float heading = 0;  // degrees
    rh::Color colour;
    float stripe = 0;   // metres between furrows, 0: none
  };
  struct Flat {
    rh::Vec2 centre;
    float radius = 0;
    float height = 0;
    // A road or a path crossing the line is meant to level the ground over the bed;
    // every other flat leaves the bed alone.
    bool coversLine = false;
  };

  explicit Terrain(const LevelDefinition& level);

  void addField(const Field& field);
  void addFlat(const Flat& flat) { flats_.push_back(flat); }

  float height(float x, float z) const;
  rh::Vec3 normal(float x, float z) const;

  struct Near {
    float distance = 1e9f;  // horizontal, to the centre line
    float trackY = 0;
    float at = 0;
    bool mainLine = true;
    rh::Vec3 position{0, 0, 0}, tangent{0, 0, 1};
  };
  Near nearest(float x, float z) const;
  // Slow noise in 0..1 that the scenery uses to group trees into woods.
  float woodland(float x, float z) const;
  // Open land free for fields, houses and trees: not too steep, off the line.
  float slope(float x, float z) const;

  struct Chunk {
    rh::Vec3 centre;
    rh::MeshData mesh;
    bool far = false;  // coarse land well away from the line
    // Land by the line comes three times: finely cut for a camera nearer than
    // `lodDistance` (across the ground, to the chunk's middle), coarsely
    // beyond, and from `farDistance` on coarsely without the skirts that
    // close the cracks to a finer neighbour, which is no longer near enough
    // to be fine. Land cut in 4 cells comes twice: whole for a camera nearer
    // than `lodDistance`, and hollow beyond.
    enum class Detail { Only, Fine, Coarse, Far, Whole, Hollow } detail = Detail::Only;
    float lodDistance = 0;
    float farDistance = 0;
  };
  // Every chunk, or those in the areas `wanted` says yes to; `threads` 0: as many as the machine has, up to 8.
  std::vector<Chunk> meshes(const std::function<bool(MeshBins::Area)>& wanted = {}, unsigned threads = 0) const;
  // `cells` 0: as fine as the distance from the line asks for. `hollow`: only
  // the points along the edges and the middle, as a fan of faces (not by a
  // tunnel, where the ground is cut).
  Chunk chunkAt(int cx, int cz, const Near& centre, int cells = 0, bool skirts = true, bool hollow = false) const;
  // Cells across a chunk whose centre lies this far from the line.
  static int cellsFor(float distanceFromLine);
  // The water surfaces of the valleys under bridges.
  std::vector<rh::MeshData> water() const;

  const LevelDefinition& level() const { return level_; }

  // Endless patterns: how much of the land at `z` is the ground every
  // pattern shares at its ends (1 at a joint, 0 from kJointBlend in), so that
  // any two meet with the same heights and colours; and whether `z` lies
  // within the pattern's own stretch, `margin` clear of its ends. A level's
  // land has no ends: 0 and true.
  float jointWeight(float z) const;
  bool withinSpan(float z, float margin) const;
  static constexpr float kJointBlend = 160.f;

  static constexpr float kMargin = 1100.f;    // land reaches this far from the line

 private:
  // Beyond these distances from the camera, land cut in 16 and 8 cells shows its 4-cell version.
  static constexpr float kFineLandDistance = 300.f;
  static constexpr float kMidLandDistance = 520.f;
  // Beyond this even the neighbours of land that changes are coarse (a
  // chunk's width past the farther of the two above).
  static constexpr float kFarLandDistance = kMidLandDistance + 2 * kChunk;
  // Beyond this land cut in 4 cells is hollow: a 16 m cell is a dozen pixels
  // there, and the hills are rounder than that.
  static constexpr float kHollowLandDistance = 550.f;
  // What a skirt hangs below the deepest it must reach (the vertices' heights are rounded on the GPU).
  static constexpr float kSkirtSlack = 0.25f;
  static constexpr float kCacheStep = 48.f;
  struct CachePoint {
    float reference = 0;
    float distance = 0;  // the least distance to the line at the surrounding cache points
    int nearest[4] = {0, 0, 0, 0};
  };
  // The reference height is the costly part: a look for the nearest samples leaves it be.
  CachePoint cacheCell(float x, float z, bool withReference) const;
  void readyCache(int ix, int iz, bool withReference) const;
  void fillNearTile(int tx, int tz) const;
  void fillReferenceTile(int tx, int tz) const;
  static constexpr int kTile = 4;  // cache points a side of a tile worked out at once
  static constexpr float kBucket = 256.f;
  float computeReference(float x, float z) const;
  float natural(float x, float z, const Near& near) const;
  float ownNatural(float x, float z, const Near& near) const;
  rh::Color ownColour(float x, float z, float h, const Near& near) const;
  // The shared ground at a joint, `zr` metres past it (negative: before it).
  static float jointNatural(float x, float zr);
  static rh::Color jointColour(float x, float zr, float h);
  float jointOffset(float z) const { return z < level_.head.z / 2 ? z : z - level_.head.z; }
  float reference(float x, float z) const;
  rh::Color colour(float x, float z, float h, const Near& near) const;
  bool cutForTunnel(const rh::Vec3* corners[3], const Near* nears[3]) const;
  float heightNear(float x, float z, const Near& near) const;
  float valley(float x, float z) const;
  static rh::Color scale(rh::Color c, float f);

  const LevelDefinition& level_;
  std::vector<TrackSample> fine_, coarse_;
  float gridSize_ = 32.f;
  // Cell c's fine samples are gridSamples_[gridStart_[c]] up to gridStart_[c + 1], in the line's order.
  std::vector<int> gridStart_, gridSamples_;
  int gridX0_ = 0, gridZ0_ = 0, gridW_ = 0, gridH_ = 0;
  float minX_ = 0, maxX_ = 0, minZ_ = 0, maxZ_ = 0;
  float meanY_ = 0;
  float cacheX0_ = 0, cacheZ0_ = 0;
  int cacheW_ = 0, cacheH_ = 0;
  // Filled a tile at a time, on whichever thread first asks for a point in it.
  mutable std::vector<float> reference_;
  mutable std::vector<int> nearestCoarse_;
  mutable std::vector<float> nearestDistance_;
  int tilesW_ = 0, tilesH_ = 0;
  std::unique_ptr<std::once_flag[]> nearTiles_, referenceTiles_;
  int bucketX0_ = 0, bucketZ0_ = 0, bucketW_ = 0, bucketH_ = 0;
  std::vector<std::vector<int>> buckets_;
  unsigned seed_ = 1;
  float hills_ = 1;
  std::vector<Field> fields_;
  // The fields that may cover each square of this size, in the order they were
  // added: a point looks at its square's few, not every field of the line.
  static constexpr float kFieldCell = 128.f;
  std::unordered_map<long long, std::vector<int>> fieldCells_;
  static long long fieldCell(int cx, int cz) { return (static_cast<long long>(cx) << 32) ^ static_cast<unsigned>(cz); }
  std::vector<Flat> flats_;
  struct Valley {
    rh::Vec2 centre, along;  // along the track at the bridge
    float halfSpan, depth, floorY;
    bool hasWater;
  };
  std::vector<Valley> valleys_;
};
