/*
 * Computes the land around a level's line as a function of x and z, then samples it into coloured
 * mesh chunks and river strips. The constructor indexes the track's samples in a grid and turns
 * bridges into valleys; nearest() finds the closest sample, and its distance and height steer most
 * of the rest. height() layers noise, valleys, track bed, flats and tunnel hills in that order,
 * and meshes() takes positions and normals from it and paints them with colour(). Noise depends
 * only on position and the level's seed, so neighbouring chunks agree where they meet.
 */
#include "play/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using rh::Color;
using rh::MeshData;
using rh::Vec2;
using rh::Vec3;

namespace {

// The edges may be given in falling order, which turns the ramp round: smoothstep(0.78, 0.55, x)
// is 1 at 0.55 and below, 0 from 0.78 up. They must differ, since their difference is the divisor.
float smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

// Works in unsigned arithmetic, where overflow wraps by definition and negative cells are valid
// input.
uint32_t hash(int x, int z, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// The low 24 bits run from 0 to 16777215; dividing by half of that and taking away 1 gives -1..1.
float lattice(int x, int z, uint32_t seed) { return static_cast<float>(hash(x, z, seed) & 0xffffff) / 8388607.5f - 1.f; }

// Smooth value noise in -1..1.
float valueNoise(float x, float z, uint32_t seed) {
  // Floor rather than a plain cast, which would round towards zero and fold the cells on both
  // sides of 0 together.
  const int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
  const float fx = x - static_cast<float>(ix), fz = z - static_cast<float>(iz);
  const float sx = fx * fx * (3 - 2 * fx), sz = fz * fz * (3 - 2 * fz);
  const float a = lattice(ix, iz, seed), b = lattice(ix + 1, iz, seed);
  const float c = lattice(ix, iz + 1, seed), d = lattice(ix + 1, iz + 1, seed);
  return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sz);
}

// Adds octaves of half the strength and about twice the frequency, each with a seed of its own.
// Dividing by the summed strengths (0.9375 for four octaves) keeps the result in -1..1 whatever
// the count.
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

// A theme other than "autumn" or "hills" gets the last palette.
Palette paletteFor(const std::string& theme) {
  if (theme == "autumn")
    return {{0.42f, 0.5f, 0.22f, 1}, {0.55f, 0.52f, 0.24f, 1}, {0.66f, 0.56f, 0.3f, 1},
            {0.5f, 0.47f, 0.42f, 1}, {0.45f, 0.36f, 0.26f, 1}, {0.46f, 0.42f, 0.24f, 1}};
  if (theme == "hills")
    return {{0.3f, 0.5f, 0.22f, 1}, {0.4f, 0.56f, 0.26f, 1}, {0.56f, 0.58f, 0.32f, 1},
            {0.52f, 0.5f, 0.47f, 1}, {0.42f, 0.36f, 0.28f, 1}, {0.27f, 0.4f, 0.22f, 1}};
  return {{0.33f, 0.47f, 0.2f, 1}, {0.47f, 0.56f, 0.27f, 1}, {0.64f, 0.62f, 0.37f, 1},
          {0.55f, 0.52f, 0.47f, 1}, {0.45f, 0.38f, 0.28f, 1}, {0.26f, 0.38f, 0.19f, 1}};
}

}  // namespace

// Needs a track that yields at least one sample: the bounds start from the first one and the mean
// divides by the count.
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
  // The grid has one spare cell on each side of the samples. If they span cells 0 to 4, the origin
  // is -1 and the width 7, so the indices below stay in range without a check.
  gridX0_ = static_cast<int>(std::floor(minX_ / gridSize_)) - 1;
  gridZ0_ = static_cast<int>(std::floor(minZ_ / gridSize_)) - 1;
  gridW_ = static_cast<int>(std::floor(maxX_ / gridSize_)) - gridX0_ + 2;
  gridH_ = static_cast<int>(std::floor(maxZ_ / gridSize_)) - gridZ0_ + 2;
  grid_.assign(static_cast<size_t>(gridW_ * gridH_), {});
  for (size_t i = 0; i < fine_.size(); ++i) {
    const int gx = static_cast<int>(std::floor(fine_[i].position.x / gridSize_)) - gridX0_;
    const int gz = static_cast<int>(std::floor(fine_[i].position.z / gridSize_)) - gridZ0_;
    grid_[static_cast<size_t>(gz * gridW_ + gx)].push_back(static_cast<int>(i));
  }
  for (const BridgePlace& b : level.bridges) {
    const rh::RailPoint mid = level.track.pointAt((b.from + b.to) / 2);
    Vec2 along{mid.tangent.x, mid.tangent.z};
    along = glm::length(along) > 1e-4f ? glm::normalize(along) : Vec2(0, 1);
    // The valley lies across the line at the bridge's middle: its direction is the track's
    // flattened tangent, and its floor is the track's height there less the depth.
    valleys_.push_back({{mid.position.x, mid.position.z}, along, (b.to - b.from) / 2, b.depth, mid.position.y - b.depth, b.water});
  }
}

// Searches the grid in growing square rings around the point's cell. If these find nothing, it
// falls back to scanning the coarse samples, so far from the line the distance is measured to
// points 24 m apart.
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
  for (int ring = 0; ring <= 3; ++ring) {
    for (int iz = gz - ring; iz <= gz + ring; ++iz)
      for (int ix = gx - ring; ix <= gx + ring; ++ix) {
        // Visits just the ring's border; the cells inside it were searched in earlier rounds.
        if (std::max(std::abs(ix - gx), std::abs(iz - gz)) != ring) continue;
        if (ix < 0 || iz < 0 || ix >= gridW_ || iz >= gridH_) continue;
        for (int i : grid_[static_cast<size_t>(iz * gridW_ + ix)]) consider(fine_[static_cast<size_t>(i)]);
      }
    // A sample in a ring not yet searched is at least ring * gridSize_ away, so a find within that
    // distance ends the search.
    if (best.distance <= static_cast<float>(ring) * gridSize_) return best;
  }
  if (best.distance < 1e8f) return best;
  for (const TrackSample& s : coarse_) consider(s);
  return best;
}

float Terrain::reference(float x, float z) const {
  // The land follows the line's height, smoothly, wherever it goes.
  double sum = 0, weight = 0;
  for (const TrackSample& s : coarse_) {
    const float dx = s.position.x - x, dz = s.position.z - z;
    // The weight is 1/2 at 140 m and 1/17 at 280 m, so nearby track dominates without a sharp edge
    // where samples drop out.
    const float q = (dx * dx + dz * dz) / (140.f * 140.f);
    const double w = 1.0 / (1.0 + q * q);
    sum += w * s.position.y;
    weight += w;
  }
  return weight > 1e-9 ? static_cast<float>(sum / weight) : meanY_;
}

// Returns how far to lower the ground, 0 outside the valleys. Here u runs along the line and
// across runs down the river. With a half span of 40 m the cut is full up to 14 m from the middle
// and gone at 48 m; down the river it fades between 500 and 900 m. Taking the deepest cut keeps
// overlapping valleys from adding up.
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

// The land before the railway shapes it. With hills_ at 1 the broad swell is up to 3 m within 30 m
// of the line and 33 m from 550 m out, and the far ridge adds 11 to 55 m beyond 1000 m.
float Terrain::natural(float x, float z, const Near& near) const {
  const float d = near.distance;
  // Gentle swells by the line, rolling hills beyond, a ridge on the horizon.
  const float amp = hills_ * (3.f + 30.f * smoothstep(30.f, 550.f, d));
  float h = reference(x, z) - 0.4f;
  h += fbm(x / 320.f, z / 320.f, seed_) * amp;
  h += fbm(x / 70.f, z / 70.f, seed_ + 50u, 3) * hills_ * 1.6f;
  h += hills_ * 55.f * smoothstep(450.f, 1000.f, d) * (0.6f + 0.4f * fbm(x / 420.f, z / 420.f, seed_ + 23u, 3));
  return h - valley(x, z);
}

// The order of the steps matters: each works on the height left by the one before, so a tunnel's
// hill can rise over a flat but a flat can't level the hill.
float Terrain::height(float x, float z) const {
  const Near near = nearest(x, z);
  float h = natural(x, z, near);
  // Under a bridge the bed is left out, or it would fill the valley up to the rails.
  const bool bridged = near.mainLine && level_.onBridge(near.at);
  if (!bridged) {
    const float bed = near.trackY - kBedDepth;
    // Exactly the bed up to 3.5 m from the line, the natural land from 30 m, a smooth bank
    // between.
    h = glm::mix(bed, h, smoothstep(3.5f, 30.f, near.distance));
  } else {
    // Keep the valley floor flat enough for the river.
    for (const Valley& v : valleys_) h = std::max(h, v.floorY - 0.2f);
  }
  for (const Flat& f : flats_) {
    const float dist = glm::length(Vec2(x, z) - f.centre);
    // Level within the radius, then blended out over 30 m. Where two flats overlap, the later one
    // wins.
    h = glm::mix(f.height, h, smoothstep(f.radius, f.radius + 30.f, dist));
  }
  for (const TunnelPlace& t : level_.tunnels) {
    if (!near.mainLine || near.at < t.from - 60 || near.at > t.to + 60 || near.distance > 160) continue;
    // Distance beyond the nearer portal, negative inside. For a tunnel from 100 to 300, at 90 it
    // is 10 and at 150 it is -50.
    const float outside = std::max(t.from - near.at, near.at - t.to);
    // Inside the portal blocks the ground stays down at the bed, out of sight.
    if (outside <= 0 && outside > 4.f - kPortalDepth && near.distance < 4.5f) continue;
    // The hill meets the top of each portal and rises behind it.
    const float rise = smoothstep(4.f, 30.f, -outside);
    // Just the cover height for the first 4 m behind a portal; from 30 m in, the hill's extra
    // height is complete.
    const float top = near.trackY + kTunnelCover +
                      rise * (12.f * (1 - smoothstep(0.f, 110.f, near.distance)) + 4.f + 4.f * fbm(x / 40.f, z / 40.f, seed_ + 9u, 2));
    // Drops 0.45 m for each metre in front of the portal, so 20 m out the hill is 9 m lower.
    const float hill = top - 0.45f * std::max(0.f, outside);
    // In front of a portal the line runs in a cutting that widens away from it.
    const float open = outside > 0 ? smoothstep(5.f, 12.f + 1.2f * outside, near.distance) : 1.f;
    // The max means a tunnel only ever raises the ground. At 20 m in front, open goes from 0 at 5
    // m beside the line to 1 at 36 m, which shapes the cutting.
    h = glm::mix(h, std::max(h, hill), open * (1 - smoothstep(110.f, 160.f, near.distance)));
  }
  return h;
}

// Central differences over 4 m in each direction; costs four height() calls.
Vec3 Terrain::normal(float x, float z) const {
  const float e = 2.f;
  const float hx = height(x + e, z) - height(x - e, z);
  const float hz = height(x, z + e) - height(x, z - e);
  return glm::normalize(Vec3(-hx, 2 * e, -hz));
}

float Terrain::slope(float x, float z) const {
  const Vec3 n = normal(x, z);
  // Rise over run: the normal's sideways part divided by its upright part, so 45 degrees gives 1.
  // The floor of 0.05 bounds the result near vertical.
  return std::sqrt(std::max(0.f, 1 - n.y * n.y)) / std::max(0.05f, n.y);
}

float Terrain::woodland(float x, float z) const { return 0.5f + 0.5f * fbm(x / 180.f, z / 180.f, seed_ + 300u, 3); }

// Paints in layers, later ones covering earlier: grass, dry patches, highland by height above the
// track, mottling, fields, the earth of the track bed, then river banks. Thus a field that reaches
// the line still shows the bed. The caller passes h and near so they aren't computed again.
Color Terrain::colour(float x, float z, float h, const Near& near) const {
  const Palette p = paletteFor(level_.scenery.theme);
  const float n = 0.5f + 0.5f * fbm(x / 110.f, z / 110.f, seed_ + 77u, 3);
  Color c = Color::lerp(p.grassA, p.grassB, n);
  c = Color::lerp(c, p.dry, 0.35f * smoothstep(0.55f, 0.9f, 0.5f + 0.5f * fbm(x / 45.f, z / 45.f, seed_ + 99u, 2)));
  c = Color::lerp(c, p.highland, smoothstep(8.f, 30.f, h - near.trackY));
  // Mottling: meadow patches a few tens of metres across.
  c = scale(c, 0.9f + 0.2f * (0.5f + 0.5f * fbm(x / 22.f, z / 22.f, seed_ + 131u, 2)));
  for (const Field& f : fields_) {
    const float a = glm::radians(f.heading);
    const Vec2 rel = Vec2(x, z) - f.centre;
    // Turns the point into the field's own axes, so the bounds test and the stripes follow its
    // heading.
    const Vec2 local{rel.x * std::cos(a) - rel.y * std::sin(a), rel.x * std::sin(a) + rel.y * std::cos(a)};
    if (std::abs(local.x) > f.halfSize.x || std::abs(local.y) > f.halfSize.y) continue;
    Color fc = f.colour;
    // One light and dark pair per f.stripe metres, since 6.2832 is a full turn; brightness swings
    // between 0.78 and 1.02.
    if (f.stripe > 0) fc = scale(fc, 0.9f + 0.12f * std::sin(local.x / f.stripe * 6.2832f));
    c = fc;
  }
  c = Color::lerp(c, p.earth, (1 - smoothstep(3.f, 5.5f, near.distance)) * (1 - smoothstep(1.f, 3.f, std::abs(h - near.trackY))));
  for (const Valley& v : valleys_)
    if (v.hasWater && h < v.floorY + 2.f) c = Color::lerp(c, Color{0.55f, 0.5f, 0.38f, 1}, smoothstep(v.floorY + 2.f, v.floorY, h));
  return c;
}

Color Terrain::scale(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// One corner within 4.5 m of the main line inside a tunnel is enough, provided the triangle's
// lowest corner is more than 0.5 m below the cover height. Ground lying wholly above that stays.
bool Terrain::cutForTunnel(const Vec3& a, const Vec3& b, const Vec3& c) const {
  // Ground that would show inside a tunnel's bore is left out: the slopes
  // where the hill rises behind the portal blocks.
  if (level_.tunnels.empty()) return false;
  const float low = std::min({a.y, b.y, c.y});
  for (const Vec3* v : {&a, &b, &c}) {
    const Near near = nearest(v->x, v->z);
    if (!near.mainLine || near.distance > 4.5f) continue;
    for (const TunnelPlace& t : level_.tunnels)
      if (near.at > t.from - 0.3f && near.at < t.to + 0.3f && low < near.trackY + kTunnelCover - 0.5f) return true;
  }
  return false;
}

std::vector<Terrain::Chunk> Terrain::meshes() const {
  std::vector<Chunk> out;
  const float margin = 1200.f;
  const int cx0 = static_cast<int>(std::floor((minX_ - margin) / kChunk));
  const int cx1 = static_cast<int>(std::floor((maxX_ + margin) / kChunk));
  const int cz0 = static_cast<int>(std::floor((minZ_ - margin) / kChunk));
  const int cz1 = static_cast<int>(std::floor((maxZ_ + margin) / kChunk));
  for (int cz = cz0; cz <= cz1; ++cz)
    for (int cx = cx0; cx <= cx1; ++cx) {
      const float x0 = static_cast<float>(cx) * kChunk, z0 = static_cast<float>(cz) * kChunk;
      const Near centre = nearest(x0 + kChunk / 2, z0 + kChunk / 2);
      // The loops cover the bounding box of the whole line; this drops its empty parts, far from
      // the track.
      if (centre.distance > margin) continue;
      // Finer near the line: a chunk whose centre is 200 m away gets 8 cells a side. As the counts
      // are powers of two, a coarse edge's vertices coincide with some of its finer neighbour's.
      const int cells = centre.distance < 130 ? 16 : centre.distance < 320 ? 8 : centre.distance < 650 ? 4 : 2;
      const float step = kChunk / static_cast<float>(cells);
      const int n = cells + 1;
      std::vector<Vec3> pos(static_cast<size_t>(n * n));
      std::vector<Near> nears(static_cast<size_t>(n * n));
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          const float x = x0 + step * static_cast<float>(i), z = z0 + step * static_cast<float>(j);
          pos[static_cast<size_t>(j * n + i)] = {x, height(x, z), z};
          nears[static_cast<size_t>(j * n + i)] = nearest(x, z);
        }
      Chunk chunk;
      // With n odd, n * n / 2 is the middle vertex: for 17 it is 144, row 8, column 8.
      chunk.centre = {x0 + kChunk / 2, pos[static_cast<size_t>(n * n / 2)].y, z0 + kChunk / 2};
      MeshData& m = chunk.mesh;
      auto at = [&](int i, int j) -> const Vec3& { return pos[static_cast<size_t>(j * n + i)]; };
      auto h = [&](int i, int j) {
        if (i >= 0 && j >= 0 && i < n && j < n) return at(i, j).y;
        // Beyond the chunk's edge the land itself is asked, so normals on a border match those of
        // a neighbour of the same fineness and no seam shows in the light.
        return height(x0 + step * static_cast<float>(i), z0 + step * static_cast<float>(j));
      };
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          const Vec3 normal = glm::normalize(Vec3(h(i - 1, j) - h(i + 1, j), 2 * step, h(i, j - 1) - h(i, j + 1)));
          const Vec3& p = at(i, j);
          Color c = colour(p.x, p.z, p.y, nears[static_cast<size_t>(j * n + i)]);
          // Steep banks show bare earth and rock.
          const float steep = smoothstep(0.78f, 0.55f, normal.y);
          // No rock while normal.y is 0.78 or more (about 39 degrees of slope), all rock at 0.55
          // (about 57).
          c = Color::lerp(c, paletteFor(level_.scenery.theme).rock, steep);
          // Texture coordinates come from world position, one unit per 8 m, so the pattern runs on
          // across chunks.
          m.addVertex(p, normal, {p.x / 8.f, p.z / 8.f}, c);
        }
      for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
          const uint32_t a = static_cast<uint32_t>(j * n + i), b = a + 1, c = a + static_cast<uint32_t>(n), d = c + 1;
          // Each cell is split along its a-d diagonal, and the halves are tested separately so
          // that a tunnel removes no more than it must.
          if (!cutForTunnel(m.positions[a], m.positions[b], m.positions[d])) m.addTriangleFacing(a, b, d, rh::kUp);
          if (!cutForTunnel(m.positions[a], m.positions[d], m.positions[c])) m.addTriangleFacing(a, d, c, rh::kUp);
        }
      // Skirts hang from every edge so neighbours of another fineness leave no crack.
      auto skirt = [&](int i0, int j0, int di, int dj, Vec3 outward) {
        // Walks one edge from (i0, j0) in steps of (di, dj). The hanging vertices sit 4 m lower
        // but copy the edge's normal and colour, so the strip blends with the ground; its
        // triangles are added facing both ways to be seen from either side.
        for (int k = 0; k < cells; ++k) {
          const uint32_t a = static_cast<uint32_t>((j0 + dj * k) * n + (i0 + di * k));
          const uint32_t b = static_cast<uint32_t>((j0 + dj * (k + 1)) * n + (i0 + di * (k + 1)));
          const Vec3 pa = m.positions[a], pb = m.positions[b];
          const uint32_t a2 = m.addVertex(pa - Vec3(0, 4, 0), m.normals[a], m.uvs[a], m.colors[a]);
          const uint32_t b2 = m.addVertex(pb - Vec3(0, 4, 0), m.normals[b], m.uvs[b], m.colors[b]);
          m.addTriangleFacing(a, b, b2, outward);
          m.addTriangleFacing(a, b2, a2, outward);
          m.addTriangleFacing(a, b2, b, -outward);
          m.addTriangleFacing(a, a2, b2, -outward);
        }
      };
      skirt(0, 0, 1, 0, {0, 0, -1});
      skirt(0, cells, 1, 0, {0, 0, 1});
      skirt(0, 0, 0, 1, {-1, 0, 0});
      skirt(cells, 0, 0, 1, {1, 0, 0});
      out.push_back(std::move(chunk));
    }
  return out;
}

std::vector<MeshData> Terrain::water() const {
  std::vector<MeshData> out;
  for (const Valley& v : valleys_) {
    if (!v.hasWater) continue;
    MeshData m;
    const Vec2 across{-v.along.y, v.along.x};
    const float y = v.floorY + 0.9f;
    // Taken to each side of the centre, so under an 80 m bridge (half span 40) the river is 40 m
    // wide.
    const float half = v.halfSpan * 0.5f;
    const int pieces = 24;
    for (int k = 0; k <= pieces; ++k) {
      const float s = -800.f + 1600.f * static_cast<float>(k) / pieces;
      // A river that wanders a little.
      const float bend = 18.f * std::sin(s / 160.f);
      // The bend shifts the river along the railway's direction by up to 18 m; it is 0 at s = 0,
      // which keeps the water centred under the bridge.
      const Vec2 c = v.centre + across * s + v.along * bend;
      const Vec2 l = c - v.along * half, r = c + v.along * half;
      m.addVertex({l.x, y, l.y}, rh::kUp, {0, s / 20.f}, Color{1, 1, 1, 1});
      m.addVertex({r.x, y, r.y}, rh::kUp, {1, s / 20.f}, Color{1, 1, 1, 1});
    }
    // Each piece joins vertex pair k to pair k + 1, which is why the loop above adds one pair more
    // than there are pieces.
    for (uint32_t k = 0; k < pieces; ++k) {
      const uint32_t a = 2 * k, b = a + 1, c = a + 2, d = a + 3;
      m.addTriangleFacing(a, b, d, rh::kUp);
      m.addTriangleFacing(a, d, c, rh::kUp);
    }
    out.push_back(std::move(m));
  }
  return out;
}
