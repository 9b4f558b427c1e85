#include "content/level/SceneryBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/level/SceneryMeshes.h"
#include "platform/assets/Extrusion.h"
#include "platform/assets/MeshBuilders.h"

using rh::Color;
using rh::MeshData;
using rh::Vec2;
using rh::Vec3;
namespace mesh = rh::mesh;

namespace {

rh::Mat4 pose(const Vec3& at, float heading, float scale = 1) {
  return glm::translate(rh::Mat4(1.f), at) * glm::mat4_cast(rh::quatFromEuler({0, heading, 0})) *
         glm::scale(rh::Mat4(1.f), Vec3(scale));
}

Vec2 rotate(Vec2 v, float degrees) {
  const float a = glm::radians(degrees);
  // Headings turn +Z towards +X.
  return {v.x * std::cos(a) + v.y * std::sin(a), -v.x * std::sin(a) + v.y * std::cos(a)};
}

// What each part of the land draws its chances from: a stream of its own, from
// the level's seed and the part's place in the plan (or its spot on the tree
// grid), so a part comes out the same whichever others are built with it and
// one that lies outside the areas asked for can be passed over unmade.
enum class Stream : uint64_t { Town = 1, Farm, Item, Fence, Tree };

rh::Noise streamOf(uint64_t seed, Stream kind, int64_t a, int64_t b = 0) {
  rh::Noise mix(seed ^ (static_cast<uint64_t>(kind) << 56));
  uint64_t h = (static_cast<uint64_t>(mix.nextBits()) << 32) | mix.nextBits();
  h ^= static_cast<uint64_t>(a) * 0xD6E8FEB86659FD93ull;
  h = (h ^ (h >> 32)) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<uint64_t>(b) * 0xA0761D6478BD642Full;
  return rh::Noise(h ^ (h >> 29));
}

// A stream of its own for a part whose making draws an unknown number of
// chances: the parent moves on by one draw whether the part is made or not.
rh::Noise fork(rh::Noise& parent) { return rh::Noise((static_cast<uint64_t>(parent.nextBits()) << 32) | parent.nextBits()); }

const Color kFieldColours[] = {{0.82f, 0.72f, 0.38f, 1}, {0.46f, 0.6f, 0.26f, 1}, {0.52f, 0.4f, 0.27f, 1},
                               {0.9f, 0.84f, 0.28f, 1},  {0.62f, 0.66f, 0.3f, 1}, {0.74f, 0.64f, 0.36f, 1}};

}  // namespace

SceneryBuilder::Placement SceneryBuilder::byTrack(float at, float offset, bool withHeight) const {
  const rh::RailPoint p = level_.track.pointAt(at);
  Vec3 flat{p.tangent.x, 0, p.tangent.z};
  flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : rh::kForward;
  const Vec3 right = glm::cross(rh::kUp, flat);
  Vec3 pos = p.position + right * offset;
  if (withHeight) pos.y = terrain_.height(pos.x, pos.z);
  return {pos, TrackLayout::headingOf(flat)};
}

bool SceneryBuilder::free(Vec2 p, float radius) const {
  for (const Lot& l : lots_)
    if (glm::length(p - l.centre) < l.radius + radius) return false;
  const Terrain::Near near = terrain_.nearest(p.x, p.y);
  if (near.distance < radius + 9.f) return false;
  return true;
}

bool SceneryBuilder::inField(Vec2 p, float margin) const {
  for (const Terrain::Field& f : fields_) {
    const Vec2 reach = f.halfSize + Vec2(margin);
    if (glm::dot(p - f.centre, p - f.centre) >= glm::dot(reach, reach)) continue;
    const Vec2 local = rotate(p - f.centre, -f.heading);
    if (std::abs(local.x) < f.halfSize.x + margin && std::abs(local.y) < f.halfSize.y + margin) return true;
  }
  return false;
}

void SceneryBuilder::plan() {
  const SceneryInfo& s = level_.scenery;
  // The fly-through's cameras stand in the open and look at the train across
  // clear ground: no tree or house in front of the lens.
  for (const Viewpoint& v : level_.viewpoints) {
    const Vec2 from{v.position.x, v.position.z}, to{v.lookAt.x, v.lookAt.z};
    claim(from, 14.f);
    for (float t : {0.3f, 0.6f}) claim(from + (to - from) * t, 9.f);
  }
  // Villages by the stations, on the far side of their buildings.
  for (const StationPlace& st : level_.stations) {
    const float sign = st.side == TrackSide::Left ? -1.f : 1.f;
    const Placement p = byTrack(st.at, sign * 55.f);
    const Vec2 c{p.position.x, p.position.z};
    const int houses = static_cast<int>(std::round(10 * std::max(0.4f, s.houses)));
    towns_.push_back({c, p.heading, {std::max(90.f, st.length), 60.f}, houses});
    terrain_.addFlat({c, 48.f, p.position.y});
    claim(c, 60.f);
  }
  for (const SceneryItem& item : s.placed)
    if (item.type == "town" && item.at) {
      const Placement p = byTrack(*item.at, item.offset);
      const Vec2 c{p.position.x, p.position.z};
      const Vec2 size = item.size.x > 0 ? item.size : Vec2(120, 70);
      towns_.push_back({c, p.heading + item.heading, size, static_cast<int>(size.x * size.y / 700.f)});
      terrain_.addFlat({c, std::max(size.x, size.y) * 0.45f, p.position.y});
      claim(c, std::max(size.x, size.y) * 0.55f);
    }
  // Fields along the line, in the open land between the woods.
  if (s.fields > 0) {
    for (float at = 80.f; at < level_.track.length() - 40.f; at += rng_.range(70.f, 130.f)) {
      if (level_.inTunnel(at) || level_.onBridge(at)) continue;
      for (float side : {-1.f, 1.f}) {
        if (rng_.unit() > 0.35f + 0.5f * s.fields) continue;
        const Vec2 half{rng_.range(30.f, 70.f), rng_.range(25.f, 55.f)};
        const float offset = side * (rng_.range(24.f, 60.f) + half.y);
        // A field lies on the ground as it is: its height is not needed.
        const Placement p = byTrack(at, offset, false);
        const Vec2 c{p.position.x, p.position.z};
        if (terrain_.woodland(c.x, c.y) > 0.6f) continue;
        // With its farm beside it, clear of the ends where the next pattern's land begins.
        if (!terrain_.withinSpan(c.y, std::max(half.x, half.y) + 60.f)) continue;
        if (!free(c, std::max(half.x, half.y))) continue;
        // The long side runs with the line.
        Terrain::Field f{c, Vec2(half.y, half.x), p.heading + rng_.range(-12.f, 12.f),
                         kFieldColours[rng_.nextBits() % 6], rng_.unit() < 0.7f ? rng_.range(3.f, 5.f) : 0.f};
        if (terrain_.slope(c.x, c.y) > 0.18f) continue;
        fields_.push_back(f);
        terrain_.addField(f);
        claim(c, std::min(half.x, half.y));
        if (rng_.unit() < 0.22f * s.houses) farms_.push_back(c + rotate(Vec2(0, side * (half.y + 22.f)), p.heading));
      }
    }
  }
}

void SceneryBuilder::village(MeshBins& bins, rh::Noise rng, Vec2 centre, float heading, Vec2 size, int houses) {
  // Houses along a lane through the middle, facing it.
  std::vector<rh::PathPoint> lane;
  for (float x = -size.x / 2 - 30; x <= size.x / 2 + 30.1f; x += 8.f) {
    const Vec2 p = centre + rotate(Vec2(0, x), heading);
    lane.push_back({Vec3(p.x, terrain_.height(p.x, p.y) + 0.1f, p.y), rh::kUp});
  }
  rh::ExtrusionProfile road;
  road.points = {{-3.6f, -0.2f}, {-3.f, 0.03f}, {3.f, 0.03f}, {3.6f, -0.2f}};
  road.segmentColors = {{0.45f, 0.42f, 0.36f, 1}, {0.3f, 0.3f, 0.31f, 1}, {0.45f, 0.42f, 0.36f, 1}};
  bins.addWorld(rh::extrude(road, lane), materials_.painted);
  const int perSide = std::max(1, houses / 2);
  const bool city = level_.scenery.theme == "city";
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < perSide; ++i) {
      const float along = -size.x / 2 + size.x * (static_cast<float>(i) + 0.5f) / static_cast<float>(perSide);
      rh::Noise lot = fork(rng);
      const float across = static_cast<float>(side) * lot.range(11.f, 16.f);
      const Vec2 p = centre + rotate(Vec2(across, along + lot.range(-2.f, 2.f)), heading);
      if (!bins.wantsBetween(Vec3(p.x - 20.f, 0, p.y - 20.f), Vec3(p.x + 20.f, 0, p.y + 20.f))) continue;
      if (terrain_.nearest(p.x, p.y).distance < 14.f) continue;
      scenery::HouseStyle style = scenery::randomHouse(lot);
      if (city) {
        // Blocks of flats, three to six floors.
        style.floors = 3 + static_cast<int>(lot.nextBits() % 4);
        style.width = lot.range(12.f, 18.f);
        style.depth = lot.range(9.f, 12.f);
      }
      const float facing = heading + (side > 0 ? -90.f : 90.f) + lot.range(-4.f, 4.f);
      const Vec3 at{p.x, terrain_.height(p.x, p.y) - 0.3f, p.y};
      if (bins.wants(at)) house(bins, style, pose(at, facing));
      // Garden trees behind the houses.
      if (lot.unit() < (city ? 0.3f : 0.7f)) {
        const Vec2 t = p + rotate(Vec2(static_cast<float>(side) * 11.f, lot.range(-4.f, 4.f)), heading);
        plant(bins, lot, Vec3(t.x, terrain_.height(t.x, t.y) - 0.2f, t.y), false, lot.range(6.f, 9.f));
      }
    }
  // A church at one end of the larger villages.
  if (houses >= 8) {
    const Vec2 p = centre + rotate(Vec2(-22.f, size.x / 2 + 18.f), heading);
    const Vec3 at{p.x, terrain_.height(p.x, p.y) - 0.3f, p.y};
    if (bins.wants(at)) bins.add(scenery::church(), pose(at, heading + 90.f), materials_.painted);
  }
}

void SceneryBuilder::farm(MeshBins& bins, rh::Noise rng, Vec2 at, float heading) {
  // The claim stands whether or not the farm's area is built: the trees around it keep clear of it either way.
  if (!free(at, 18.f)) return;
  claim(at, 22.f);
  if (!bins.wantsBetween(Vec3(at.x - 40.f, 0, at.y - 40.f), Vec3(at.x + 40.f, 0, at.y + 40.f))) return;
  const Vec3 home{at.x, terrain_.height(at.x, at.y) - 0.3f, at.y};
  const scenery::HouseStyle style = scenery::randomHouse(rng);
  if (bins.wants(home)) house(bins, style, pose(home, heading + 90.f));
  const Vec2 b = at + rotate(Vec2(16.f, 6.f), heading);
  const Vec3 barn{b.x, terrain_.height(b.x, b.y) - 0.3f, b.y};
  rh::Noise barnLooks = fork(rng);
  if (bins.wants(barn)) bins.add(scenery::barn(barnLooks), pose(barn, heading), materials_.painted);
  rh::Noise siloLooks = fork(rng);
  if (rng.unit() < 0.6f) {
    const Vec2 s = at + rotate(Vec2(26.f, -6.f), heading);
    const Vec3 silo{s.x, terrain_.height(s.x, s.y) - 0.3f, s.y};
    if (bins.wants(silo)) bins.add(scenery::silo(siloLooks), pose(silo, 0), materials_.painted);
  }
  for (int i = 0; i < 3; ++i) {
    const Vec2 t = at + rotate(Vec2(rng.range(-14.f, -6.f), rng.range(-12.f, 12.f)), heading);
    plant(bins, rng, Vec3(t.x, terrain_.height(t.x, t.y) - 0.2f, t.y), false, rng.range(7.f, 11.f));
  }
}

void SceneryBuilder::item(MeshBins& bins, rh::Noise rng, const SceneryItem& it) {
  Vec3 pos;
  float heading = it.heading;
  if (it.at) {
    const Placement p = byTrack(*it.at, it.offset);
    pos = p.position;
    // By the track, 0 faces the line.
    heading += p.heading + (it.offset > 0 ? -90.f : 90.f);
  } else {
    pos = {it.position.x, terrain_.height(it.position.x, it.position.z), it.position.z};
  }
  pos.y -= 0.3f;
  const auto& t = it.type;
  static const char* const kBuilt[] = {"house", "barn", "silo", "church", "windmill", "tree", "pine"};
  // Fields, ponds and towns shape the ground instead.
  if (std::none_of(std::begin(kBuilt), std::end(kBuilt), [&t](const char* k) { return t == k; })) return;
  claim({pos.x, pos.z}, 10.f);
  if (!bins.wants(pos)) return;
  if (t == "house") return house(bins, scenery::randomHouse(rng), pose(pos, heading));
  MeshData m;
  if (t == "barn") m = scenery::barn(rng);
  else if (t == "silo") m = scenery::silo(rng);
  else if (t == "church") m = scenery::church();
  else if (t == "windmill") m = scenery::windmill();
  else if (t == "tree") m = scenery::broadleaf(rng.range(7.f, 11.f), rng, level_.scenery.theme == "autumn");
  else m = scenery::pine(rng.range(10.f, 15.f), rng);
  bins.add(m, pose(pos, heading), materials_.painted);
}

void SceneryBuilder::house(MeshBins& bins, const scenery::HouseStyle& style, const rh::Mat4& where) const {
  // Past this a window is a few pixels and its sill a third of one: one face
  // of each window shows the same.
  constexpr float kFarHouses = 200.f;
  // Past this a window is under a pixel, and the fog has taken a third of it.
  constexpr float kBareHouses = 700.f;
  bins.add(scenery::house(style), where, materials_.painted, 0, {}, {0, kFarHouses});
  bins.add(scenery::house(style, scenery::HouseDetail::Far), where, materials_.painted, 0, {}, {kFarHouses, kBareHouses});
  bins.add(scenery::house(style, scenery::HouseDetail::Bare), where, materials_.painted, 0, {}, {kBareHouses});
}

void SceneryBuilder::plant(MeshBins& bins, rh::Noise& rng, Vec3 at, bool pine, float height) {
  // The camera keeps to the line, so a tree this far from it is never seen
  // close; one nearer shows its detailed shape only to a camera close by.
  constexpr float kDistantTrees = 130.f;
  // Past this a pine is a few pixels high and greyed by the fog.
  constexpr float kFarTreesFrom = 560.f;
  const size_t kind = rng.nextBits();
  const float turn = rng.range(0.f, 360.f);
  const float shade = rng.range(0.88f, 1.08f);
  const Color tint{shade, shade, shade * rng.range(0.94f, 1.04f), 1};
  if (!bins.wants(at)) return;
  const bool distant = terrain_.nearest(at.x, at.z).distance > kDistantTrees;
  const rh::Mat4 where = pose(at, turn, height / (pine ? 12.f : 9.f));
  const std::vector<MeshData>& plain = pine ? distantPines_ : distantBroadleaves_;
  const std::vector<MeshData>& detailed = pine ? pines_ : broadleaves_;
  // Broadleaves keep their distant shape to the end: a crown of fewer faces
  // shows its corners, and the trunk reads even that far.
  const float plainTo = pine ? kFarTreesFrom : kTreesDrawn;
  if (distant) {
    bins.add(plain[kind % plain.size()], where, materials_.painted, 0, tint, {0, plainTo});
  } else {
    bins.add(detailed[kind % detailed.size()], where, materials_.painted, 0, tint, {0, kDetailedTreesDrawn});
    bins.add(plain[kind % plain.size()], where, materials_.painted, 0, tint, {kDetailedTreesDrawn, plainTo});
  }
  if (pine) bins.add(farPines_[kind % farPines_.size()], where, materials_.painted, 0, tint, {kFarTreesFrom, kTreesDrawn});
}

void SceneryBuilder::addBush(MeshBins& bins, size_t kind, const rh::Mat4& where) const {
  // Past the trees' detailed shapes a bush is a handful of pixels, and four
  // faces show it as well as ten; it goes where the trees go. The same bands
  // as the trees' put both in the same pieces.
  bins.add(bushes_[kind % bushes_.size()], where, materials_.painted, 0, {}, {0, kDetailedTreesDrawn});
  bins.add(farBushes_[kind % farBushes_.size()], where, materials_.painted, 0, {}, {kDetailedTreesDrawn, kTreesDrawn});
}

void SceneryBuilder::trees(MeshBins& bins) {
  const SceneryInfo& s = level_.scenery;
  if (s.trees <= 0) return;
  const float spacing = 13.f;
  // Candidate spots on a jittered grid over the land near the line.
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (const TrackSample& t : level_.track.samples(40.f)) {
    minX = std::min(minX, t.position.x), maxX = std::max(maxX, t.position.x);
    minZ = std::min(minZ, t.position.z), maxZ = std::max(maxZ, t.position.z);
  }
  const float reach = 420.f;
  const bool autumn = s.theme == "autumn";
  const bool highland = s.theme == "hills" || s.theme == "mountains" || s.theme == "winter";
  const float pineShare = highland ? 0.65f : autumn ? 0.25f : 0.35f;
  const int cellsX = static_cast<int>(std::ceil((maxX - minX + 2 * reach) / spacing));
  const int cellsZ = static_cast<int>(std::ceil((maxZ - minZ + 2 * reach) / spacing));
  // A long line's box holds hundreds of thousands of spots and a build wants
  // a few of its areas: whether each area is wanted is asked once, not at every spot.
  const MeshBins::Area lo = MeshBins::areaOf(Vec3(minX - reach - 9.f, 0, minZ - reach - 9.f));
  const MeshBins::Area hi = MeshBins::areaOf(Vec3(minX - reach + static_cast<float>(cellsX) * spacing + 9.f, 0,
                                                  minZ - reach + static_cast<float>(cellsZ) * spacing + 9.f));
  const int areasW = hi.x - lo.x + 1;
  std::vector<char> areaWanted(static_cast<size_t>(areasW * (hi.z - lo.z + 1)));
  for (int az = lo.z; az <= hi.z; ++az)
    for (int ax = lo.x; ax <= hi.x; ++ax)
      areaWanted[static_cast<size_t>((az - lo.z) * areasW + (ax - lo.x))] = bins.wantsArea({ax, az});
  auto wantedNear = [&](float x, float z) {
    // A tree and the bush beside it stand within 9 m of the grid's spot.
    const MeshBins::Area a = MeshBins::areaOf(Vec3(x - 9.f, 0, z - 9.f)), b = MeshBins::areaOf(Vec3(x + 9.f, 0, z + 9.f));
    for (int az = a.z; az <= b.z; ++az)
      for (int ax = a.x; ax <= b.x; ++ax)
        if (areaWanted[static_cast<size_t>((az - lo.z) * areasW + (ax - lo.x))]) return true;
    return false;
  };
  for (int iz = 0; iz < cellsZ; ++iz)
    for (int ix = 0; ix < cellsX; ++ix) {
      const float x = minX - reach + static_cast<float>(ix) * spacing, z = minZ - reach + static_cast<float>(iz) * spacing;
      if (!wantedNear(x, z)) continue;
      rh::Noise rng = streamOf(level_.scenery.seed, Stream::Tree, ix, iz);
      const Vec2 p{x + rng.range(-5.f, 5.f), z + rng.range(-5.f, 5.f)};
      if (!terrain_.withinSpan(p.y, 4.f)) continue;
      const Terrain::Near near = terrain_.nearest(p.x, p.y);
      if (near.distance > reach || near.distance < 14.f) continue;
      const float wood = terrain_.woodland(p.x, p.y);
      // Woods where the noise says so, a scatter of single trees elsewhere,
      // thinning out with distance so the far land is not a solid carpet.
      float chance = wood > 0.6f ? 0.55f + (wood - 0.6f) * 1.5f : wood > 0.5f ? 0.12f : 0.035f;
      chance *= s.trees * (1.f - 0.7f * std::clamp((near.distance - 120.f) / 300.f, 0.f, 1.f));
      if (rng.unit() > chance) continue;
      if (inField(p, 4.f)) continue;
      bool onLot = false;
      for (const Lot& l : lots_) onLot = onLot || glm::length(p - l.centre) < l.radius * 0.8f;
      if (onLot) continue;
      const float h = terrain_.height(p.x, p.y);
      bool wet = false;
      for (const BridgePlace& b : level_.bridges) {
        const float floor = level_.track.pointAt((b.from + b.to) / 2).position.y - b.depth;
        wet = wet || h < floor + 1.5f;
      }
      if (wet) continue;
      const Vec3 at{p.x, h - 0.25f, p.y};
      const bool pine = rng.unit() < pineShare + (h - near.trackY > 12.f ? 0.25f : 0.f);
      plant(bins, rng, at, pine, pine ? rng.range(9.f, 16.f) : rng.range(7.f, 12.f));
      if (wood > 0.6f && rng.unit() < 0.3f) {
        const Vec2 b = p + Vec2(rng.range(-4.f, 4.f), rng.range(-4.f, 4.f));
        const size_t kind = rng.nextBits();
        addBush(bins, kind, pose(Vec3(b.x, terrain_.height(b.x, b.y) - 0.2f, b.y), rng.range(0.f, 360.f), rng.range(0.7f, 1.4f)));
      }
    }
}

void SceneryBuilder::fences(MeshBins& bins) {
  // A fence along the side of each field that faces the line, hedges on the others.
  const MeshData post = scenery::fencePost();
  for (size_t field = 0; field < fields_.size(); ++field) {
    const Terrain::Field& f = fields_[field];
    const float reach = std::max(f.halfSize.x, f.halfSize.y) + 3.f;
    if (!bins.wantsBetween(Vec3(f.centre.x - reach, 0, f.centre.y - reach), Vec3(f.centre.x + reach, 0, f.centre.y + reach)))
      continue;
    rh::Noise rng = streamOf(level_.scenery.seed, Stream::Fence, static_cast<int64_t>(field));
    for (int edge = 0; edge < 4; ++edge) {
      const bool alongX = edge < 2;
      const float sign = edge % 2 ? 1.f : -1.f;
      const float len = alongX ? f.halfSize.y : f.halfSize.x;
      Vec2 mid = alongX ? Vec2(sign * f.halfSize.x, 0) : Vec2(0, sign * f.halfSize.y);
      const Vec2 centreWorld = f.centre + rotate(mid, f.heading);
      const bool facesLine = terrain_.nearest(centreWorld.x, centreWorld.y).distance <
                             terrain_.nearest(f.centre.x, f.centre.y).distance;
      for (float s = -len; s < len; s += facesLine ? 3.f : 5.f) {
        // A hedge's bushes draw their chances whether or not they are made.
        const bool bush = !facesLine && rng.unit() < 0.6f;
        const size_t kind = rng.nextBits();
        const float turn = rng.range(0.f, 360.f), size = rng.range(1.f, 1.6f);
        if (!facesLine && !bush) continue;
        const Vec2 local = alongX ? Vec2(sign * f.halfSize.x, s) : Vec2(s, sign * f.halfSize.y);
        const Vec2 p = f.centre + rotate(local, f.heading);
        if (!bins.wants(Vec3(p.x, 0, p.y))) continue;
        if (terrain_.nearest(p.x, p.y).distance < 8.f) continue;
        const Vec3 at{p.x, terrain_.height(p.x, p.y) - 0.1f, p.y};
        if (facesLine)
          bins.add(post, pose(at, f.heading + (alongX ? 0.f : 90.f)), materials_.painted, MeshBins::kSmallSceneryLayer);
        else
          addBush(bins, kind, pose(at, turn, size));
      }
    }
  }
}

void SceneryBuilder::build(MeshBins& bins) {
  const bool autumn = level_.scenery.theme == "autumn";
  // Each distant shape is made from the same draw of chances as its near one,
  // so the two share their colours.
  for (int i = 0; i < 10; ++i) {
    rh::Noise same = rng_, alike = rng_;
    distantPines_.push_back(scenery::pine(12.f, same, true));
    farPines_.push_back(scenery::pine(12.f, alike, true, true));
    pines_.push_back(scenery::pine(12.f, rng_));
  }
  for (int i = 0; i < 14; ++i) {
    rh::Noise same = rng_;
    distantBroadleaves_.push_back(scenery::broadleaf(9.f, same, autumn, true));
    broadleaves_.push_back(scenery::broadleaf(9.f, rng_, autumn));
  }
  for (int i = 0; i < 6; ++i) {
    rh::Noise same = rng_;
    farBushes_.push_back(scenery::bush(2.f, same, true));
    bushes_.push_back(scenery::bush(2.f, rng_));
  }
  if (level_.scenery.theme == "winter") {
    // Snow on whatever of a tree faces the sky.
    const rh::Color snow{0.93f, 0.95f, 0.98f, 1};
    for (auto* list : {&pines_, &distantPines_, &farPines_, &broadleaves_, &distantBroadleaves_, &bushes_, &farBushes_})
      for (rh::MeshData& m : *list)
        for (size_t v = 0; v < m.colors.size() && v < m.normals.size(); ++v) {
          const float up = std::clamp((m.normals[v].y - 0.1f) * 1.6f, 0.f, 0.85f);
          m.colors[v] = rh::Color::lerp(m.colors[v], snow, up);
        }
  }
  const uint64_t seed = level_.scenery.seed;
  for (size_t i = 0; i < towns_.size(); ++i) {
    const Town& t = towns_[i];
    village(bins, streamOf(seed, Stream::Town, static_cast<int64_t>(i)), t.centre, t.heading, t.size, t.houses);
  }
  for (size_t i = 0; i < farms_.size(); ++i) {
    const Terrain::Near near = terrain_.nearest(farms_[i].x, farms_[i].y);
    farm(bins, streamOf(seed, Stream::Farm, static_cast<int64_t>(i)), farms_[i], TrackLayout::headingOf(near.tangent));
  }
  for (size_t i = 0; i < level_.scenery.placed.size(); ++i)
    item(bins, streamOf(seed, Stream::Item, static_cast<int64_t>(i)), level_.scenery.placed[i]);
  fences(bins);
  trees(bins);
}
