#include "content/level/Terrain.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstdint>
#include <thread>

using rh::Color;
using rh::MeshData;
using rh::Vec2;
using rh::Vec3;

namespace {

float smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

uint32_t hash(int x, int z, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

float lattice(int x, int z, uint32_t seed) { return static_cast<float>(hash(x, z, seed) & 0xffffff) / 8388607.5f - 1.f; }

// Smooth value noise in -1..1.
float valueNoise(float x, float z, uint32_t seed) {
  const int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
  const float fx = x - static_cast<float>(ix), fz = z - static_cast<float>(iz);
  const float sx = fx * fx * (3 - 2 * fx), sz = fz * fz * (3 - 2 * fz);
  const float a = lattice(ix, iz, seed), b = lattice(ix + 1, iz, seed);
  const float c = lattice(ix, iz + 1, seed), d = lattice(ix + 1, iz + 1, seed);
  return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sz);
}

float fbm(float x, float z, uint32_t seed, int octaves = 4) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * valueNoise(x, z, seed + static_cast<uint32_t>(i) * 101u);
    norm += amp;
    amp *= 0.5f;
    x *= 2.03f;
    z *= 2.03f;
  }
  return sum / norm;
}

struct Palette {
  Color grassA, grassB, dry, rock, earth, highland;
};

Palette paletteFor(const std::string& theme) {
  if (theme == "spring")
    return {{0.36f, 0.56f, 0.22f, 1}, {0.5f, 0.66f, 0.3f, 1}, {0.62f, 0.66f, 0.38f, 1},
            {0.55f, 0.53f, 0.5f, 1}, {0.45f, 0.38f, 0.28f, 1}, {0.3f, 0.48f, 0.22f, 1}};
  // Snow lies everywhere but on the rock of the steep slopes.
  if (theme == "winter")
    return {{0.9f, 0.92f, 0.95f, 1}, {0.83f, 0.87f, 0.92f, 1}, {0.78f, 0.8f, 0.85f, 1},
            {0.46f, 0.46f, 0.49f, 1}, {0.62f, 0.6f, 0.58f, 1}, {0.95f, 0.96f, 0.98f, 1}};
  // Sandy land by the sea.
  if (theme == "coast")
    return {{0.4f, 0.52f, 0.25f, 1}, {0.55f, 0.6f, 0.32f, 1}, {0.82f, 0.76f, 0.56f, 1},
            {0.6f, 0.57f, 0.5f, 1}, {0.7f, 0.62f, 0.45f, 1}, {0.45f, 0.5f, 0.28f, 1}};
  if (theme == "mountains")
    return {{0.32f, 0.45f, 0.22f, 1}, {0.42f, 0.5f, 0.27f, 1}, {0.55f, 0.52f, 0.4f, 1},
            {0.5f, 0.48f, 0.46f, 1}, {0.42f, 0.36f, 0.3f, 1}, {0.6f, 0.58f, 0.54f, 1}};
  // Town land: worn grass, paths and yards.
  if (theme == "city")
    return {{0.36f, 0.47f, 0.25f, 1}, {0.46f, 0.51f, 0.31f, 1}, {0.56f, 0.55f, 0.49f, 1},
            {0.5f, 0.5f, 0.5f, 1}, {0.44f, 0.42f, 0.38f, 1}, {0.34f, 0.44f, 0.25f, 1}};
  if (theme == "autumn")
    return {{0.38f, 0.5f, 0.22f, 1}, {0.52f, 0.54f, 0.26f, 1}, {0.66f, 0.56f, 0.3f, 1},
            {0.5f, 0.47f, 0.42f, 1}, {0.45f, 0.36f, 0.26f, 1}, {0.46f, 0.42f, 0.24f, 1}};
  if (theme == "hills")
    return {{0.3f, 0.5f, 0.22f, 1}, {0.4f, 0.56f, 0.26f, 1}, {0.56f, 0.58f, 0.32f, 1},
            {0.52f, 0.5f, 0.47f, 1}, {0.42f, 0.36f, 0.28f, 1}, {0.27f, 0.4f, 0.22f, 1}};
  return {{0.33f, 0.47f, 0.2f, 1}, {0.47f, 0.56f, 0.27f, 1}, {0.64f, 0.62f, 0.37f, 1},
          {0.55f, 0.52f, 0.47f, 1}, {0.45f, 0.38f, 0.28f, 1}, {0.26f, 0.38f, 0.19f, 1}};
}

}  // namespace

Terrain::Terrain(const LevelDefinition& level) : level_(level) {
  seed_ = level.scenery.seed * 7919u + 17u;
  hills_ = level.scenery.hills;
  fine_ = level.track.samples(4.f);
  coarse_ = level.track.samples(24.f);
  minX_ = maxX_ = fine_.front().position.x;
  minZ_ = maxZ_ = fine_.front().position.z;
  double sumY = 0;
  for (const TrackSample& s : fine_) {
    minX_ = std::min(minX_, s.position.x), maxX_ = std::max(maxX_, s.position.x);
    minZ_ = std::min(minZ_, s.position.z), maxZ_ = std::max(maxZ_, s.position.z);
    sumY += s.position.y;
  }
  meanY_ = static_cast<float>(sumY / static_cast<double>(fine_.size()));
  gridX0_ = static_cast<int>(std::floor(minX_ / gridSize_)) - 1;
  gridZ0_ = static_cast<int>(std::floor(minZ_ / gridSize_)) - 1;
  gridW_ = static_cast<int>(std::floor(maxX_ / gridSize_)) - gridX0_ + 2;
  gridH_ = static_cast<int>(std::floor(maxZ_ / gridSize_)) - gridZ0_ + 2;
  // The fine samples by grid cell, in one array: a list per cell of the
  // line's box was most of a long level's tables.
  std::vector<int> cellOf(fine_.size());
  gridStart_.assign(static_cast<size_t>(gridW_ * gridH_) + 1, 0);
  for (size_t i = 0; i < fine_.size(); ++i) {
    const int gx = static_cast<int>(std::floor(fine_[i].position.x / gridSize_)) - gridX0_;
    const int gz = static_cast<int>(std::floor(fine_[i].position.z / gridSize_)) - gridZ0_;
    cellOf[i] = gz * gridW_ + gx;
    ++gridStart_[static_cast<size_t>(cellOf[i]) + 1];
  }
  for (size_t c = 1; c < gridStart_.size(); ++c) gridStart_[c] += gridStart_[c - 1];
  gridSamples_.resize(fine_.size());
  std::vector<int> filled(gridStart_.begin(), gridStart_.end() - 1);
  for (size_t i = 0; i < fine_.size(); ++i)
    gridSamples_[static_cast<size_t>(filled[static_cast<size_t>(cellOf[i])]++)] = static_cast<int>(i);
  // The smooth land height and the nearest coarse sample, cached on a grid
  // over all the land the meshes reach. Each tile of the grid is worked out
  // the first time something asks for a point in it: building the areas
  // around the camera then costs what is around the camera, not the line.
  cacheX0_ = minX_ - kMargin - 2 * kCacheStep;
  cacheZ0_ = minZ_ - kMargin - 2 * kCacheStep;
  cacheW_ = static_cast<int>((maxX_ - minX_ + 2 * kMargin) / kCacheStep) + 6;
  cacheH_ = static_cast<int>((maxZ_ - minZ_ + 2 * kMargin) / kCacheStep) + 6;
  reference_.resize(static_cast<size_t>(cacheW_ * cacheH_));
  nearestCoarse_.resize(reference_.size());
  nearestDistance_.resize(reference_.size());
  tilesW_ = (cacheW_ + kTile - 1) / kTile;
  tilesH_ = (cacheH_ + kTile - 1) / kTile;
  nearTiles_ = std::make_unique<std::once_flag[]>(static_cast<size_t>(tilesW_ * tilesH_));
  referenceTiles_ = std::make_unique<std::once_flag[]>(static_cast<size_t>(tilesW_ * tilesH_));
  // The coarse samples in square buckets, searched ring by ring outwards
  // until no nearer one can be left: a look through all of them for every
  // cache point grew with the square of the line's length. The same sample
  // wins as with the full look (the first of equals).
  bucketX0_ = static_cast<int>(std::floor(minX_ / kBucket));
  bucketZ0_ = static_cast<int>(std::floor(minZ_ / kBucket));
  bucketW_ = static_cast<int>(std::floor(maxX_ / kBucket)) - bucketX0_ + 1;
  bucketH_ = static_cast<int>(std::floor(maxZ_ / kBucket)) - bucketZ0_ + 1;
  buckets_.assign(static_cast<size_t>(bucketW_ * bucketH_), {});
  for (size_t k = 0; k < coarse_.size(); ++k) {
    const int bx = static_cast<int>(std::floor(coarse_[k].position.x / kBucket)) - bucketX0_;
    const int bz = static_cast<int>(std::floor(coarse_[k].position.z / kBucket)) - bucketZ0_;
    buckets_[static_cast<size_t>(bz * bucketW_ + bx)].push_back(static_cast<int>(k));
  }
  for (const BridgePlace& b : level.bridges) {
    const rh::RailPoint mid = level.track.pointAt((b.from + b.to) / 2);
    Vec2 along{mid.tangent.x, mid.tangent.z};
    along = glm::length(along) > 1e-4f ? glm::normalize(along) : Vec2(0, 1);
    valleys_.push_back({{mid.position.x, mid.position.z}, along, (b.to - b.from) / 2, b.depth, mid.position.y - b.depth, b.water});
  }
}

Terrain::Near Terrain::nearest(float x, float z) const {
  Near best;
  const int gx = static_cast<int>(std::floor(x / gridSize_)) - gridX0_;
  const int gz = static_cast<int>(std::floor(z / gridSize_)) - gridZ0_;
  auto consider = [&](const TrackSample& s) {
    const float dx = s.position.x - x, dz = s.position.z - z;
    const float d = std::sqrt(dx * dx + dz * dz);
    // The main line wins a near tie, so a branch does not cut into its bed.
    if (d < best.distance - (s.mainLine ? 0.f : 0.5f)) {
      best.distance = d;
      best.trackY = s.position.y;
      best.at = s.at;
      best.mainLine = s.mainLine;
      best.position = s.position;
      best.tangent = s.tangent;
    }
  };
  // Well away from the line the cache already knows the nearest samples.
  const CachePoint far = cacheCell(x, z, false);
  if (far.distance > 4 * gridSize_ + kCacheStep) {
    for (int k = 0; k < 4; ++k) consider(coarse_[static_cast<size_t>(far.nearest[k])]);
    return best;
  }
  for (int ring = 0; ring <= 3; ++ring) {
    for (int iz = gz - ring; iz <= gz + ring; ++iz)
      for (int ix = gx - ring; ix <= gx + ring; ++ix) {
        if (std::max(std::abs(ix - gx), std::abs(iz - gz)) != ring) continue;
        if (ix < 0 || iz < 0 || ix >= gridW_ || iz >= gridH_) continue;
        const size_t cell = static_cast<size_t>(iz * gridW_ + ix);
        for (int k = gridStart_[cell]; k < gridStart_[cell + 1]; ++k)
          consider(fine_[static_cast<size_t>(gridSamples_[static_cast<size_t>(k)])]);
      }
    if (best.distance <= static_cast<float>(ring) * gridSize_) return best;
  }
  if (best.distance < 1e8f) return best;
  // Far from the line: the nearest coarse samples of the surrounding cache points.
  for (int k = 0; k < 4; ++k) consider(coarse_[static_cast<size_t>(far.nearest[k])]);
  return best;
}

void Terrain::fillNearTile(int tx, int tz) const {
  const float bucket = kBucket;
  const int bx0 = bucketX0_, bz0 = bucketZ0_, bw = bucketW_, bh = bucketH_;
  for (int j = tz * kTile; j < std::min(cacheH_, (tz + 1) * kTile); ++j)
    for (int i = tx * kTile; i < std::min(cacheW_, (tx + 1) * kTile); ++i) {
      const float x = cacheX0_ + kCacheStep * static_cast<float>(i), z = cacheZ0_ + kCacheStep * static_cast<float>(j);
      float best = 1e18f;
      int bestIndex = 0;
      bool found = false;
      const int cx = static_cast<int>(std::floor(x / bucket)) - bx0, cz = static_cast<int>(std::floor(z / bucket)) - bz0;
      auto visit = [&](int bx, int bz) {
        if (bx < 0 || bz < 0 || bx >= bw || bz >= bh) return;
        for (int k : buckets_[static_cast<size_t>(bz * bw + bx)]) {
          const float dx = coarse_[static_cast<size_t>(k)].position.x - x, dz = coarse_[static_cast<size_t>(k)].position.z - z;
          const float d = dx * dx + dz * dz;
          if (d < best || (d == best && k < bestIndex)) best = d, bestIndex = k, found = true;
        }
      };
      visit(cx, cz);
      for (int r = 1;; ++r) {
        // Every sample of ring r lies outside the square of the rings inside it,
        // whose nearest side is this far from the point.
        const float inside = std::min({x - static_cast<float>(bx0 + cx - r + 1) * bucket,
                                       static_cast<float>(bx0 + cx + r) * bucket - x,
                                       z - static_cast<float>(bz0 + cz - r + 1) * bucket,
                                       static_cast<float>(bz0 + cz + r) * bucket - z});
        if (found && inside * inside > best) break;
        if (cx - r < 0 && cz - r < 0 && cx + r >= bw && cz + r >= bh) break;  // past every bucket
        for (int bx = cx - r; bx <= cx + r; ++bx) {
          visit(bx, cz - r);
          visit(bx, cz + r);
        }
        for (int bz = cz - r + 1; bz <= cz + r - 1; ++bz) {
          visit(cx - r, bz);
          visit(cx + r, bz);
        }
      }
      nearestCoarse_[static_cast<size_t>(j * cacheW_ + i)] = bestIndex;
      nearestDistance_[static_cast<size_t>(j * cacheW_ + i)] = std::sqrt(best);
    }
}

void Terrain::fillReferenceTile(int tx, int tz) const {
  for (int j = tz * kTile; j < std::min(cacheH_, (tz + 1) * kTile); ++j)
    for (int i = tx * kTile; i < std::min(cacheW_, (tx + 1) * kTile); ++i) {
      const size_t at = static_cast<size_t>(j * cacheW_ + i);
      const float x = cacheX0_ + kCacheStep * static_cast<float>(i), z = cacheZ0_ + kCacheStep * static_cast<float>(j);
      // The smooth height weighs every coarse sample; where no land is cut
      // (beyond the margin, and the cells that reach into it) nothing reads it.
      reference_[at] = nearestDistance_[at] <= kMargin + 4 * kCacheStep ? computeReference(x, z) : meanY_;
    }
}

// The cache points (ix, iz) to (ix + 1, iz + 1), worked out if they are not yet.
void Terrain::readyCache(int ix, int iz, bool withReference) const {
  for (int tz = iz / kTile; tz <= (iz + 1) / kTile; ++tz)
    for (int tx = ix / kTile; tx <= (ix + 1) / kTile; ++tx) {
      const size_t tile = static_cast<size_t>(tz * tilesW_ + tx);
      std::call_once(nearTiles_[tile], [this, tx, tz] { fillNearTile(tx, tz); });
      if (withReference) std::call_once(referenceTiles_[tile], [this, tx, tz] { fillReferenceTile(tx, tz); });
    }
}

Terrain::CachePoint Terrain::cacheCell(float x, float z, bool withReference) const {
  const float fx = std::clamp((x - cacheX0_) / kCacheStep, 0.f, static_cast<float>(cacheW_ - 1) - 1e-3f);
  const float fz = std::clamp((z - cacheZ0_) / kCacheStep, 0.f, static_cast<float>(cacheH_ - 1) - 1e-3f);
  const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
  const float tx = fx - static_cast<float>(ix), tz = fz - static_cast<float>(iz);
  readyCache(ix, iz, withReference);
  auto at = [&](int i, int j) -> size_t { return static_cast<size_t>(j * cacheW_ + i); };
  CachePoint c;
  if (withReference)
    c.reference = glm::mix(glm::mix(reference_[at(ix, iz)], reference_[at(ix + 1, iz)], tx),
                           glm::mix(reference_[at(ix, iz + 1)], reference_[at(ix + 1, iz + 1)], tx), tz);
  c.distance = std::min({nearestDistance_[at(ix, iz)], nearestDistance_[at(ix + 1, iz)], nearestDistance_[at(ix, iz + 1)],
                         nearestDistance_[at(ix + 1, iz + 1)]});
  c.nearest[0] = nearestCoarse_[at(ix, iz)];
  c.nearest[1] = nearestCoarse_[at(ix + 1, iz)];
  c.nearest[2] = nearestCoarse_[at(ix, iz + 1)];
  c.nearest[3] = nearestCoarse_[at(ix + 1, iz + 1)];
  return c;
}

float Terrain::reference(float x, float z) const { return cacheCell(x, z, true).reference; }

float Terrain::computeReference(float x, float z) const {
  // The land follows the line's height, smoothly, wherever it goes.
  double sum = 0, weight = 0;
  for (const TrackSample& s : coarse_) {
    const float dx = s.position.x - x, dz = s.position.z - z;
    const float q = (dx * dx + dz * dz) / (140.f * 140.f);
    const double w = 1.0 / (1.0 + q * q);
    sum += w * s.position.y;
    weight += w;
  }
  return weight > 1e-9 ? static_cast<float>(sum / weight) : meanY_;
}

float Terrain::valley(float x, float z) const {
  float cut = 0;
  for (const Valley& v : valleys_) {
    const Vec2 p = Vec2(x, z) - v.centre;
    const float u = std::abs(glm::dot(p, v.along));
    const float across = std::abs(v.along.x * p.y - v.along.y * p.x);
    const float profile = 1 - smoothstep(v.halfSpan * 0.35f, v.halfSpan + 8.f, u);
    cut = std::max(cut, v.depth * profile * (1 - smoothstep(500.f, 900.f, across)));
  }
  return cut;
}

float Terrain::jointWeight(float z) const {
  if (!level_.pattern) return 0;
  return 1 - smoothstep(0.f, kJointBlend, std::min(z, level_.head.z - z));
}

bool Terrain::withinSpan(float z, float margin) const {
  return !level_.pattern || (z >= margin && z <= level_.head.z - margin);
}

namespace {
constexpr uint32_t kJointSeed = 424242u;
}

float Terrain::jointNatural(float x, float zr) {
  // The same rolling land as natural(), beside a straight level line along
  // x = 0, from a seed every pattern shares.
  const float d = std::abs(x);
  const float amp = 3.f + 30.f * smoothstep(30.f, 550.f, d);
  float h = -0.4f;
  h += fbm(x / 320.f, zr / 320.f, kJointSeed) * amp;
  h += fbm(x / 70.f, zr / 70.f, kJointSeed + 50u, 3) * 1.6f;
  h += 55.f * smoothstep(450.f, 1000.f, d) * (0.6f + 0.4f * fbm(x / 420.f, zr / 420.f, kJointSeed + 23u, 3));
  return h;
}

Color Terrain::jointColour(float x, float zr, float h) {
  const Palette p = paletteFor("countryside");
  const float n = 0.5f + 0.5f * fbm(x / 110.f, zr / 110.f, kJointSeed + 77u, 3);
  Color c = Color::lerp(p.grassA, p.grassB, n);
  c = Color::lerp(c, p.highland, smoothstep(8.f, 30.f, h));
  return scale(c, 0.9f + 0.2f * (0.5f + 0.5f * fbm(x / 22.f, zr / 22.f, kJointSeed + 131u, 2)));
}

float Terrain::natural(float x, float z, const Near& near) const {
  const float joint = jointWeight(z);
  if (joint >= 1) return jointNatural(x, jointOffset(z));
  const float own = ownNatural(x, z, near);
  return joint > 0 ? glm::mix(own, jointNatural(x, jointOffset(z)), joint) : own;
}

float Terrain::ownNatural(float x, float z, const Near& near) const {
  const float d = near.distance;
  // Gentle swells by the line, rolling hills beyond, a ridge on the horizon.
  const float amp = hills_ * (3.f + 30.f * smoothstep(30.f, 550.f, d));
  float h = reference(x, z) - 0.4f;
  h += fbm(x / 320.f, z / 320.f, seed_) * amp;
  h += fbm(x / 70.f, z / 70.f, seed_ + 50u, 3) * hills_ * 1.6f;
  h += hills_ * 55.f * smoothstep(450.f, 1000.f, d) * (0.6f + 0.4f * fbm(x / 420.f, z / 420.f, seed_ + 23u, 3));
  return h - valley(x, z);
}

float Terrain::height(float x, float z) const { return heightNear(x, z, nearest(x, z)); }

float Terrain::heightNear(float x, float z, const Near& near) const {
  float h = natural(x, z, near);
  const bool bridged = near.mainLine && level_.onBridge(near.at);
  if (!bridged) {
    const float bed = near.trackY - kBedDepth;
    h = glm::mix(bed, h, smoothstep(3.5f, 30.f, near.distance));
  } else {
    // Keep the valley floor flat enough for the river.
    for (const Valley& v : valleys_) h = std::max(h, v.floorY - 0.2f);
  }
  auto level = [&](bool coveringLine) {
    for (const Flat& f : flats_) {
      if (f.coversLine != coveringLine) continue;
      const float dist = glm::length(Vec2(x, z) - f.centre);
      h = glm::mix(f.height, h, smoothstep(f.radius, f.radius + 30.f, dist));
    }
  };
  level(false);
  // A flat beside the line (a platform's back, a village) reaches the line
  // with its blend and would bury the bed under ground at its own height:
  // the ground by the line stays at the bed and banks up from its foot.
  if (!bridged) h = std::min(h, near.trackY - kBedDepth + kBedBank * std::max(0.f, near.distance - kBedHalfWidth));
  level(true);
  for (const TunnelPlace& t : level_.tunnels) {
    if (!near.mainLine || near.at < t.from - 60 || near.at > t.to + 60 || near.distance > 160) continue;
    const float outside = std::max(t.from - near.at, near.at - t.to);
    // Inside the portal blocks the ground stays down at the bed, out of sight.
    if (outside <= 0 && outside > 4.f - kPortalDepth && near.distance < 4.5f) continue;
    // The hill meets the top of each portal and rises behind it.
    const float rise = smoothstep(4.f, 30.f, -outside);
    const float top = near.trackY + kTunnelCover +
                      rise * (12.f * (1 - smoothstep(0.f, 110.f, near.distance)) + 4.f + 4.f * fbm(x / 40.f, z / 40.f, seed_ + 9u, 2));
    const float hill = top - 0.45f * std::max(0.f, outside);
    // In front of a portal the line runs in a cutting that widens away from it.
    const float open = outside > 0 ? smoothstep(5.f, 12.f + 1.2f * outside, near.distance) : 1.f;
    h = glm::mix(h, std::max(h, hill), open * (1 - smoothstep(110.f, 160.f, near.distance)));
  }
  return h;
}

Vec3 Terrain::normal(float x, float z) const {
  const float e = 2.f;
  const float hx = height(x + e, z) - height(x - e, z);
  const float hz = height(x, z + e) - height(x, z - e);
  return glm::normalize(Vec3(-hx, 2 * e, -hz));
}

float Terrain::slope(float x, float z) const {
  const Vec3 n = normal(x, z);
  return std::sqrt(std::max(0.f, 1 - n.y * n.y)) / std::max(0.05f, n.y);
}

float Terrain::woodland(float x, float z) const { return 0.5f + 0.5f * fbm(x / 180.f, z / 180.f, seed_ + 300u, 3); }

Color Terrain::colour(float x, float z, float h, const Near& near) const {
  const float joint = jointWeight(z);
  Color c = ownColour(x, z, h, near);
  if (joint > 0) c = Color::lerp(c, jointColour(x, jointOffset(z), h - near.trackY), joint);
  const Palette p = paletteFor(level_.scenery.theme);
  // The earth of the bed is the same everywhere.
  return Color::lerp(c, p.earth, (1 - smoothstep(3.f, 5.5f, near.distance)) * (1 - smoothstep(1.f, 3.f, std::abs(h - near.trackY))));
}

void Terrain::addField(const Field& field) {
  // Every square the circle round the field touches.
  const float r = glm::length(field.halfSize);
  const int x0 = static_cast<int>(std::floor((field.centre.x - r) / kFieldCell));
  const int x1 = static_cast<int>(std::floor((field.centre.x + r) / kFieldCell));
  const int z0 = static_cast<int>(std::floor((field.centre.y - r) / kFieldCell));
  const int z1 = static_cast<int>(std::floor((field.centre.y + r) / kFieldCell));
  for (int cz = z0; cz <= z1; ++cz)
    for (int cx = x0; cx <= x1; ++cx) fieldCells_[fieldCell(cx, cz)].push_back(static_cast<int>(fields_.size()));
  fields_.push_back(field);
}

Color Terrain::ownColour(float x, float z, float h, const Near& near) const {
  const Palette p = paletteFor(level_.scenery.theme);
  const float n = 0.5f + 0.5f * fbm(x / 110.f, z / 110.f, seed_ + 77u, 3);
  Color c = Color::lerp(p.grassA, p.grassB, n);
  c = Color::lerp(c, p.dry, 0.35f * smoothstep(0.55f, 0.9f, 0.5f + 0.5f * fbm(x / 45.f, z / 45.f, seed_ + 99u, 2)));
  c = Color::lerp(c, p.highland, smoothstep(8.f, 30.f, h - near.trackY));
  // Mottling: meadow patches a few tens of metres across.
  c = scale(c, 0.9f + 0.2f * (0.5f + 0.5f * fbm(x / 22.f, z / 22.f, seed_ + 131u, 2)));
  const auto cell = fieldCells_.find(fieldCell(static_cast<int>(std::floor(x / kFieldCell)),
                                               static_cast<int>(std::floor(z / kFieldCell))));
  static const std::vector<int> kNone;
  for (int i : cell != fieldCells_.end() ? cell->second : kNone) {
    const Field& f = fields_[static_cast<size_t>(i)];
    const Vec2 rel = Vec2(x, z) - f.centre;
    const float a = glm::radians(f.heading);
    const Vec2 local{rel.x * std::cos(a) - rel.y * std::sin(a), rel.x * std::sin(a) + rel.y * std::cos(a)};
    if (std::abs(local.x) > f.halfSize.x || std::abs(local.y) > f.halfSize.y) continue;
    Color fc = f.colour;
    if (f.stripe > 0) fc = scale(fc, 0.9f + 0.12f * std::sin(local.x / f.stripe * 6.2832f));
    c = fc;
  }
  for (const Valley& v : valleys_)
    if (v.hasWater && h < v.floorY + 2.f) c = Color::lerp(c, Color{0.55f, 0.5f, 0.38f, 1}, smoothstep(v.floorY + 2.f, v.floorY, h));
  return c;
}

Color Terrain::scale(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

bool Terrain::cutForTunnel(const Vec3* v[3], const Near* near[3]) const {
  // Ground that would show inside a tunnel's bore is left out: the slopes
  // where the hill rises behind the portal blocks.
  const float low = std::min({v[0]->y, v[1]->y, v[2]->y});
  for (int k = 0; k < 3; ++k) {
    const Near& n = *near[k];
    if (!n.mainLine || n.distance > 4.5f) continue;
    for (const TunnelPlace& t : level_.tunnels)
      if (n.at > t.from - 0.3f && n.at < t.to + 0.3f && low < n.trackY + kTunnelCover - 0.5f) return true;
  }
  return false;
}

std::vector<Terrain::Chunk> Terrain::meshes(const std::function<bool(MeshBins::Area)>& wanted, unsigned threads) const {
  struct Place {
    int cx, cz;
    Near centre;
  };
  std::vector<Place> places;
  const int cx0 = static_cast<int>(std::floor((minX_ - kMargin) / kChunk));
  const int cx1 = static_cast<int>(std::floor((maxX_ + kMargin) / kChunk));
  int cz0 = static_cast<int>(std::floor((minZ_ - kMargin) / kChunk));
  int cz1 = static_cast<int>(std::floor((maxZ_ + kMargin) / kChunk));
  // A pattern's land stops square at its ends, where the next one's begins.
  if (level_.pattern) cz0 = 0, cz1 = static_cast<int>(std::lround(level_.head.z / kChunk)) - 1;
  for (int cz = cz0; cz <= cz1; ++cz)
    for (int cx = cx0; cx <= cx1; ++cx) {
      const Vec3 middle{(static_cast<float>(cx) + 0.5f) * kChunk, 0, (static_cast<float>(cz) + 0.5f) * kChunk};
      if (wanted && !wanted(MeshBins::areaOf(middle))) continue;
      const Near centre = nearest(middle.x, middle.z);
      if (centre.distance <= kMargin) places.push_back({cx, cz, centre});
    }
  // The ground is a pure function of the level: chunks are cut on all cores
  // at once, each into its own slot, so the result never depends on timing.
  // Land by the line is cut twice, finely and coarsely, into neighbouring slots.
  struct Job {
    size_t place;
    int cells;
    Chunk::Detail detail;
    float lodDistance;
  };
  std::vector<Job> jobs;
  for (size_t i = 0; i < places.size(); ++i) {
    const int cells = cellsFor(places[i].centre.distance);
    if (cells >= 8) {
      const float lod = cells == 16 ? kFineLandDistance : kMidLandDistance;
      jobs.push_back({i, cells, Chunk::Detail::Fine, lod});
      jobs.push_back({i, 4, Chunk::Detail::Coarse, lod});
      jobs.push_back({i, 4, Chunk::Detail::Far, lod});
    } else if (cells == 4) {
      jobs.push_back({i, 4, Chunk::Detail::Whole, kHollowLandDistance});
      jobs.push_back({i, 4, Chunk::Detail::Hollow, kHollowLandDistance});
    } else {
      jobs.push_back({i, 0, Chunk::Detail::Only, 0});
    }
  }
  std::vector<Chunk> out(jobs.size());
  const unsigned workers = threads > 0 ? threads : std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      const Place& p = places[jobs[i].place];
      const Chunk::Detail detail = jobs[i].detail;
      out[i] = chunkAt(p.cx, p.cz, p.centre, jobs[i].cells, detail != Chunk::Detail::Far,
                       detail == Chunk::Detail::Far || detail == Chunk::Detail::Hollow);
      out[i].detail = jobs[i].detail;
      out[i].lodDistance = jobs[i].lodDistance;
      out[i].farDistance = kFarLandDistance;
    }
  };
  std::vector<std::thread> pool;
  for (unsigned w = 1; w < workers; ++w) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  return out;
}

int Terrain::cellsFor(float distanceFromLine) {
  return distanceFromLine < 75 ? 16 : distanceFromLine < 230 ? 8 : distanceFromLine < 560 ? 4 : 2;
}

Terrain::Chunk Terrain::chunkAt(int cx, int cz, const Near& centre, int cellsWanted, bool skirts, bool hollow) const {
  const float x0 = static_cast<float>(cx) * kChunk, z0 = static_cast<float>(cz) * kChunk;
  const int natural = cellsFor(centre.distance);
  const int cells = cellsWanted > 0 ? cellsWanted : natural;
  // Land that changes fineness with the camera's distance may meet a
  // neighbour of any fineness along any edge.
  const bool changes = natural >= 8;
  const float step = kChunk / static_cast<float>(cells);
  const int n = cells + 1;
  std::vector<Vec3> pos(static_cast<size_t>(n * n));
  std::vector<Near> nears(static_cast<size_t>(n * n));
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const float x = x0 + step * static_cast<float>(i), z = z0 + step * static_cast<float>(j);
      const size_t k = static_cast<size_t>(j * n + i);
      nears[k] = nearest(x, z);
      pos[k] = {x, heightNear(x, z, nears[k]), z};
    }
  bool byTunnel = false;
  for (const TunnelPlace& t : level_.tunnels)
    byTunnel = byTunnel || (centre.mainLine && centre.distance < 90.f && centre.at > t.from - 90.f && centre.at < t.to + 90.f);
  // A hollow chunk keeps its edge points, where it meets its neighbours, and
  // its middle: the ground between is a fan of flat faces from the middle.
  hollow = hollow && !byTunnel && cells % 2 == 0;
  auto kept = [&](int i, int j) {
    return !hollow || i == 0 || j == 0 || i == cells || j == cells || (i == cells / 2 && j == cells / 2);
  };
  Chunk chunk;
  // The grid and a skirt on every side, at most.
  chunk.mesh.reserveMore(static_cast<size_t>(n * n + 8 * cells), static_cast<size_t>(6 * cells * cells + 24 * cells));
  chunk.far = cells <= 4;
  chunk.centre = {x0 + kChunk / 2, pos[static_cast<size_t>(n * n / 2)].y, z0 + kChunk / 2};
  MeshData& m = chunk.mesh;
  auto at = [&](int i, int j) -> const Vec3& { return pos[static_cast<size_t>(j * n + i)]; };
  std::vector<uint32_t> index(static_cast<size_t>(n * n), 0);  // each grid point's vertex
  auto h = [&](int i, int j) {
    if (i >= 0 && j >= 0 && i < n && j < n) return at(i, j).y;
    return height(x0 + step * static_cast<float>(i), z0 + step * static_cast<float>(j));
  };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      if (!kept(i, j)) continue;
      const Vec3 normal = glm::normalize(Vec3(h(i - 1, j) - h(i + 1, j), 2 * step, h(i, j - 1) - h(i, j + 1)));
      const Vec3& p = at(i, j);
      Color c = colour(p.x, p.z, p.y, nears[static_cast<size_t>(j * n + i)]);
      // Steep banks show bare earth and rock.
      const float steep = smoothstep(0.78f, 0.55f, normal.y);
      const Color rock = Color::lerp(paletteFor(level_.scenery.theme).rock, paletteFor("countryside").rock, jointWeight(p.z));
      c = Color::lerp(c, rock, steep);
      index[static_cast<size_t>(j * n + i)] = m.addVertex(p, normal, {p.x / 8.f, p.z / 8.f}, c);
    }
  if (hollow) {
    // Round the edge, each of its segments a face to the middle.
    const uint32_t middle = index[static_cast<size_t>(cells / 2 * n + cells / 2)];
    auto grid = [&](int i, int j) { return index[static_cast<size_t>(j * n + i)]; };
    for (int k = 0; k < cells; ++k) {
      m.addTriangleFacing(middle, grid(k, 0), grid(k + 1, 0), rh::kUp);
      m.addTriangleFacing(middle, grid(cells, k), grid(cells, k + 1), rh::kUp);
      m.addTriangleFacing(middle, grid(k, cells), grid(k + 1, cells), rh::kUp);
      m.addTriangleFacing(middle, grid(0, k), grid(0, k + 1), rh::kUp);
    }
  }
  for (int j = 0; j < cells && !hollow; ++j)
    for (int i = 0; i < cells; ++i) {
      const uint32_t a = static_cast<uint32_t>(j * n + i), b = a + 1, c = a + static_cast<uint32_t>(n), d = c + 1;
      auto keep = [&](uint32_t p, uint32_t q, uint32_t r) {
        if (!byTunnel) return true;
        const Vec3* v[3] = {&m.positions[p], &m.positions[q], &m.positions[r]};
        const Near* nn[3] = {&nears[p], &nears[q], &nears[r]};
        return !cutForTunnel(v, nn);
      };
      if (keep(a, b, d)) m.addTriangleFacing(a, b, d, rh::kUp);
      if (keep(a, d, c)) m.addTriangleFacing(a, d, c, rh::kUp);
    }
  // How far a skirt along the edge from grid point (i0, j0), stepping (di,
  // dj), must hang to reach the neighbour's edge at each fineness it may be
  // drawn at: as far as this edge stands above it anywhere. Both edges are
  // straight between points of the finer one, so those points are enough.
  // Every pixel a skirt covers is rasterised, hidden or not: a skirt no
  // deeper than it must be is a good part of the land's cost close by.
  auto skirtDepth = [&](int i0, int j0, int di, int dj, int theirs) {
    float deepest = 0;
    for (const int f : {theirs, theirs >= 8 ? 4 : theirs}) {
      if (f == cells) continue;
      const int fine = std::max(f, cells);
      std::vector<float> hs(static_cast<size_t>(fine + 1));
      for (int k = 0; k <= fine; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(fine) * static_cast<float>(cells);
        hs[static_cast<size_t>(k)] =
            fine == cells ? at(i0 + di * k, j0 + dj * k).y
                          : height(x0 + step * (static_cast<float>(i0) + static_cast<float>(di) * t),
                                   z0 + step * (static_cast<float>(j0) + static_cast<float>(dj) * t));
      }
      // The edge cut in `c` cells, at the k-th of the finer points.
      auto edge = [&](int c, int k) {
        const int stride = fine / c, a = k / stride * stride;
        if (a == k) return hs[static_cast<size_t>(k)];
        const float t = static_cast<float>(k - a) / static_cast<float>(stride);
        return hs[static_cast<size_t>(a)] + (hs[static_cast<size_t>(a + stride)] - hs[static_cast<size_t>(a)]) * t;
      };
      for (int k = 0; k <= fine; ++k) deepest = std::max(deepest, edge(cells, k) - edge(f, k));
    }
    return deepest + kSkirtSlack;
  };
  // Skirts hang from the edges a neighbour of another fineness meets, so the
  // two leave no crack; neighbours alike share their edge's points exactly.
  auto skirt = [&](int i0, int j0, int di, int dj, Vec3 outward) {
    if (!skirts) return;
    const int ncx = cx + static_cast<int>(outward.x), ncz = cz + static_cast<int>(outward.z);
    const Near other = nearest((static_cast<float>(ncx) + 0.5f) * kChunk, (static_cast<float>(ncz) + 0.5f) * kChunk);
    const int theirs = cellsFor(other.distance);
    if (!changes && theirs == cells) return;
    const Vec3 down{0, skirtDepth(i0, j0, di, dj, theirs), 0};
    for (int k = 0; k < cells; ++k) {
      const uint32_t a = index[static_cast<size_t>((j0 + dj * k) * n + (i0 + di * k))];
      const uint32_t b = index[static_cast<size_t>((j0 + dj * (k + 1)) * n + (i0 + di * (k + 1)))];
      const Vec3 pa = m.positions[a], pb = m.positions[b];
      const uint32_t a2 = m.addVertex(pa - down, m.normals[a], m.uvs[a], m.colors[a]);
      const uint32_t b2 = m.addVertex(pb - down, m.normals[b], m.uvs[b], m.colors[b]);
      // Facing out only: the neighbour's own skirt covers the view from this side.
      m.addTriangleFacing(a, b, b2, outward);
      m.addTriangleFacing(a, b2, a2, outward);
    }
  };
  skirt(0, 0, 1, 0, {0, 0, -1});
  skirt(0, cells, 1, 0, {0, 0, 1});
  skirt(0, 0, 0, 1, {-1, 0, 0});
  skirt(cells, 0, 0, 1, {1, 0, 0});
  return chunk;
}

std::vector<MeshData> Terrain::water() const {
  std::vector<MeshData> out;
  for (const Valley& v : valleys_) {
    if (!v.hasWater) continue;
    MeshData m;
    const Vec2 across{-v.along.y, v.along.x};
    const float y = v.floorY + 0.9f;
    const float half = v.halfSpan * 0.5f;
    const int pieces = 24;
    for (int k = 0; k <= pieces; ++k) {
      const float s = -800.f + 1600.f * static_cast<float>(k) / pieces;
      // A river that wanders a little.
      const float bend = 18.f * std::sin(s / 160.f);
      const Vec2 c = v.centre + across * s + v.along * bend;
      const Vec2 l = c - v.along * half, r = c + v.along * half;
      m.addVertex({l.x, y, l.y}, rh::kUp, {0, s / 20.f}, Color{1, 1, 1, 1});
      m.addVertex({r.x, y, r.y}, rh::kUp, {1, s / 20.f}, Color{1, 1, 1, 1});
    }
    for (uint32_t k = 0; k < pieces; ++k) {
      const uint32_t a = 2 * k, b = a + 1, c = a + 2, d = a + 3;
      m.addTriangleFacing(a, b, d, rh::kUp);
      m.addTriangleFacing(a, d, c, rh::kUp);
    }
    out.push_back(std::move(m));
  }
  return out;
}
