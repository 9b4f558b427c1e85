#include "content/level/TrackBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/level/SceneryMeshes.h"
#include "content/level/Terrain.h"
#include "platform/assets/Extrusion.h"
#include "platform/assets/MeshBuilders.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxSetCollider.h"
#include "platform/physics/RailTrack.h"
#include "platform/render/MeshRenderer.h"

using rh::Color;
using rh::GameObject;
using rh::MeshData;
using rh::PathPoint;
using rh::Vec2;
using rh::Vec3;
namespace mesh = rh::mesh;

namespace {

constexpr float kRunLength = 32.f;
constexpr float kHalfGauge = 0.7175f;
constexpr float kSleeperSpacing = 0.65f;
constexpr float kFormationWidth = 7.f;
constexpr float kFormationTop = -0.3f;  // below the rail tops
constexpr float kFormationStep = 20.f;
constexpr float kRunOut = 150.f;  // ground past the buffers

const Color kBallast{0.52f, 0.49f, 0.45f, 1};
const Color kBallastSide{0.44f, 0.4f, 0.36f, 1};
const Color kConcrete{0.7f, 0.69f, 0.66f, 1};
const Color kStone{0.5f, 0.47f, 0.43f, 1};

// Foot, web and head, over the top from the left foot to the right one; the
// underside sits on the sleepers and is never seen.
rh::ExtrusionProfile railProfile(float x) {
  rh::ExtrusionProfile p;
  for (Vec2 q : {Vec2(-0.075f, -0.15f), Vec2(-0.02f, -0.12f), Vec2(-0.036f, -0.04f), Vec2(-0.036f, 0.f),
                 Vec2(0.036f, 0.f), Vec2(0.036f, -0.04f), Vec2(0.02f, -0.12f), Vec2(0.075f, -0.15f)})
    p.points.push_back({q.x + x, q.y});
  return p;
}

// The rail as a far camera sees it, a fifth of a pixel wide: the head's top
// and the sloping sides down to the foot, in three faces instead of seven.
rh::ExtrusionProfile farRailProfile(float x) {
  rh::ExtrusionProfile p;
  for (Vec2 q : {Vec2(-0.075f, -0.15f), Vec2(-0.036f, 0.f), Vec2(0.036f, 0.f), Vec2(0.075f, -0.15f)})
    p.points.push_back({q.x + x, q.y});
  return p;
}

rh::ExtrusionProfile ballastProfile() {
  rh::ExtrusionProfile p;
  p.points = {{-3.4f, -1.25f}, {-1.8f, -0.24f}, {1.8f, -0.24f}, {3.4f, -1.25f}};
  p.segmentColors = {kBallastSide, kBallast, kBallastSide};
  return p;
}

// A bridge deck: the slab and its parapets.
rh::ExtrusionProfile deckProfile() {
  rh::ExtrusionProfile p;
  p.points = {{-2.9f, -1.5f}, {-2.9f, 0.7f}, {-2.6f, 0.7f}, {-2.6f, -0.24f}, {2.6f, -0.24f},
              {2.6f, 0.7f},   {2.9f, 0.7f},  {2.9f, -1.5f}, {-2.9f, -1.5f}};
  p.segmentColors = {kConcrete, kConcrete, kConcrete, kBallast, kConcrete, kConcrete, kConcrete,
                     scenery::shade(kConcrete, 0.7f)};
  return p;
}

// The bore of a tunnel, listed right to left over the top so it faces in.
rh::ExtrusionProfile boreProfile() {
  rh::ExtrusionProfile p;
  p.smooth = true;
  p.points.push_back({3.2f, -1.2f});
  p.points.push_back({3.2f, 3.0f});
  for (int i = 1; i < 12; ++i) {
    const float a = glm::radians(180.f * static_cast<float>(i) / 12.f);
    p.points.push_back({3.2f * std::cos(a), 3.0f + 3.2f * std::sin(a)});
  }
  p.points.push_back({-3.2f, 3.0f});
  p.points.push_back({-3.2f, -1.2f});
  for (size_t i = 0; i + 1 < p.points.size(); ++i) p.segmentColors.push_back(scenery::shade(kStone, 0.4f));
  return p;
}

// A portal: a block of masonry with the arch of the bore through it, its
// front face at z = 0 looking along -Z, reaching `depth` into the hill.
MeshData portal(float width, float height, float depth) {
  MeshData m;
  const Color face{0.62f, 0.58f, 0.52f, 1};
  const int columns = 24;
  const float r = 3.2f, spring = 3.0f;
  auto archBottom = [&](float x) {
    if (std::abs(x) >= r) return -4.f;
    return spring + std::sqrt(r * r - x * x);
  };
  for (float side : {-1.f, 1.f}) {
    const float z = side < 0 ? 0.f : depth;
    const Vec3 n{0, 0, side < 0 ? -1.f : 1.f};
    for (int i = 0; i < columns; ++i) {
      const float xa = -width / 2 + width * static_cast<float>(i) / columns;
      const float xb = -width / 2 + width * static_cast<float>(i + 1) / columns;
      // Columns that straddle the arch's sides are split at them.
      std::vector<float> xs{xa};
      for (float e : {-r, r})
        if (e > xa && e < xb) xs.push_back(e);
      xs.push_back(xb);
      for (size_t k = 0; k + 1 < xs.size(); ++k) {
        const float x0 = xs[k], x1 = xs[k + 1];
        const float mid = (x0 + x1) / 2;
        const bool overArch = std::abs(mid) < r;
        const float b0 = overArch ? archBottom(x0 < 0 ? std::max(x0, -r + 1e-4f) : std::min(x0, r - 1e-4f)) : -4.f;
        const float b1 = overArch ? archBottom(x1 < 0 ? std::max(x1, -r + 1e-4f) : std::min(x1, r - 1e-4f)) : -4.f;
        const uint32_t a = m.addVertex({x0, b0, z}, n, {0, 0}, face);
        const uint32_t b = m.addVertex({x1, b1, z}, n, {1, 0}, face);
        const uint32_t c = m.addVertex({x1, height, z}, n, {1, 1}, face);
        const uint32_t d = m.addVertex({x0, height, z}, n, {0, 1}, face);
        m.addTriangleFacing(a, b, c, n);
        m.addTriangleFacing(a, c, d, n);
      }
    }
  }
  // Top and sides of the block, and a lighter coping stone over the arch.
  scenery::place(m, mesh::box({width, 0.3f, depth}, scenery::shade(face, 0.9f)), {0, height + 0.15f, depth / 2});
  scenery::place(m, mesh::box({width + 0.6f, 0.5f, 0.8f}, {0.75f, 0.72f, 0.66f, 1}), {0, height + 0.25f, -0.2f});
  for (float side : {-1.f, 1.f})
    scenery::place(m, mesh::box({0.3f, height + 4.f, depth}, face), {side * width / 2, (height - 4.f) / 2, depth / 2});
  // Keystone ring around the arch.
  for (int i = 0; i <= 12; ++i) {
    const float a = glm::radians(180.f * static_cast<float>(i) / 12.f);
    scenery::place(m, mesh::box({0.9f, 0.6f, 0.3f}, {0.72f, 0.68f, 0.6f, 1}),
                   {(r + 0.35f) * std::cos(a), spring + (r + 0.35f) * std::sin(a), -0.12f}, 0);
  }
  return m;
}

// A flat arrow between the rails, pointing along +Z.
MeshData pointArrow() {
  MeshData m;
  const Color c{1, 1, 1, 1};
  scenery::place(m, mesh::box({0.16f, 0.04f, 1.4f}, c, mesh::kBoxTop), {0, 0, -0.2f});
  for (float side : {-1.f, 1.f}) {
    const rh::Mat4 t = glm::translate(rh::Mat4(1.f), Vec3(side * 0.22f, 0, 0.28f)) *
                       glm::mat4_cast(rh::quatFromEuler({0, -side * 40.f, 0}));
    m.append(mesh::box({0.16f, 0.04f, 0.7f}, c, mesh::kBoxTop), t);
  }
  return m;
}

std::vector<PathPoint> pathOf(const rh::RailPiece& piece, float from, float to) {
  std::vector<PathPoint> path;
  // On a curve, chords short enough that they stray under a centimetre and a
  // half from the true line.
  const float step = piece.isArc() ? std::clamp(std::sqrt(8.f * piece.radius() * 0.015f), 2.f, 8.f) : kRunLength;
  const int n = std::max(1, static_cast<int>(std::ceil((to - from) / step)));
  for (int i = 0; i <= n; ++i) {
    const rh::RailPoint p = piece.at(from + (to - from) * static_cast<float>(i) / static_cast<float>(n));
    path.push_back({p.position, p.up});
  }
  return path;
}

}  // namespace

TrackBuilder::Built TrackBuilder::buildRails(rh::World& world, rh::Transform* parent) const {
  Built built;
  rh::GameObject& trackObject = world.createObject("Track", parent);
  auto& track = trackObject.addComponent<rh::RailTrack>();
  built.track = &track;
  std::vector<rh::Transform*> current, fresh;
  const auto arrow = std::make_shared<const MeshData>(pointArrow());
  for (size_t s = 0; s < level_.track.switches().size(); ++s) {
    const SwitchLayout& layout = level_.track.switches()[s];
    rh::GameObject& sw = world.createObject("Switch" + std::to_string(s + 1), &trackObject.transform());
    // The arrow lies a few metres before the points, towards the side they can be thrown to.
    rh::GameObject& indicator = world.createObject("PointIndicator", &sw.transform());
    if (!layout.through.empty()) {
      const rh::RailPoint split = level_.track.pieces()[static_cast<size_t>(layout.through.front())].piece.at(0);
      const float heading = TrackLayout::headingOf(split.tangent);
      const float turn = layout.side == rh::RailTurn::Left ? -1.f : 1.f;
      indicator.transform().setPositionAndRotation(split.position - split.tangent * 6.f + Vec3(0, 0.02f, 0),
                                                   rh::quatFromEuler({0, heading + turn * 30.f, 0}));
      indicator.addComponent<rh::MeshRenderer>(arrow, materials_.amberGlow);
    }
    current.push_back(&world.createObject("CurrentTrack", &sw.transform()).transform());
    fresh.push_back(&world.createObject("NewTrack", &sw.transform()).transform());
    built.switches.push_back(&sw);
  }
  int gateCount = 0;
  for (const LaidPiece& laid : level_.track.pieces()) {
    const int index = track.addPiece(laid.piece);
    if (laid.switchIndex < 0) continue;
    rh::Transform* branch = (laid.diverging ? fresh : current)[static_cast<size_t>(laid.switchIndex)];
    rh::BoxCollider& gate = track.addGateBox(index, *branch, "Rail" + std::to_string(++gateCount));
    // The diverging branch opens only when its switch is thrown.
    if (laid.diverging) gate.setEnabled(false);
  }
  bufferStops(world, trackObject.transform(), built);
  formation(world, trackObject.transform(), built.buffers);
  return built;
}

void TrackBuilder::formation(rh::World& world, rh::Transform& parent, const std::vector<rh::GameObject*>& buffers) const {
  // Solid ground under every track, for what leaves the rails in a crash to
  // land on; clear of the wheels of a train on the rails. Its slabs are one
  // collider: a line moved elsewhere (an endless pattern) moves one thing.
  GameObject& root = world.createObject("Formation", &parent);
  const rh::Transform& frame = root.transform();
  const rh::Quat unturn = glm::inverse(frame.rotation());
  std::vector<rh::BoxSetCollider::Box> slabs;
  auto slab = [&](const Vec3& a, const Vec3& b, float width = kFormationWidth) {
    const Vec3 chord = b - a;
    const float length = glm::length(chord);
    if (length < 0.1f) return;
    rh::BoxSetCollider::Box box;
    box.rotation = unturn * rh::lookRotation(chord / length, rh::kUp);
    box.centre = frame.inverseTransformPoint((a + b) * 0.5f) + box.rotation * Vec3(0, kFormationTop - 0.5f, 0);
    box.halfExtents = Vec3(width, 1.f, length + 0.5f) * 0.5f;
    slabs.push_back(box);
  };
  for (const LaidPiece& laid : level_.track.pieces()) {
    const float len = laid.piece.length();
    const int n = std::max(1, static_cast<int>(std::ceil(len / kFormationStep)));
    for (int i = 0; i < n; ++i)
      slab(laid.piece.at(len * static_cast<float>(i) / static_cast<float>(n)).position,
           laid.piece.at(len * static_cast<float>(i + 1) / static_cast<float>(n)).position);
  }
  for (const SideTrackPlace& t : level_.sideTracks)
    for (float a = t.from; a < t.to; a += kFormationStep)
      slab(level_.sideTrackPoint(t, a).position, level_.sideTrackPoint(t, std::min(t.to, a + kFormationStep)).position);
  // Past the buffers the ground goes on a while: a train that runs into them ploughs on and stops.
  for (const rh::GameObject* b : buffers) {
    const Vec3 p = b->transform().position();
    const Vec3 ahead = -b->transform().forward();
    slab(p, p + ahead * kRunOut, 3 * kFormationWidth);
  }
  root.addComponent<rh::BoxSetCollider>().setBoxes(std::move(slabs));
}

void TrackBuilder::bed(MeshBins& bins, const std::vector<PathPoint>& path, float at) const {
  // A run lands in the areas its points lie in (and a few metres either side of them).
  Vec3 lo(1e30f), hi(-1e30f);
  for (const PathPoint& p : path) {
    lo = glm::min(lo, p.position - Vec3(4.f));
    hi = glm::max(hi, p.position + Vec3(4.f));
  }
  if (!path.empty() && !bins.wantsBetween(lo, hi)) return;
  const bool onBridge = level_.onBridge(at);
  rh::ExtrusionOptions opt;
  opt.metresPerTextureRepeat = 4;
  bins.addWorld(rh::extrude(onBridge ? deckProfile() : ballastProfile(), path, opt), materials_.painted);
  constexpr float kFarRails = 300.f;
  for (float x : {-kHalfGauge, kHalfGauge}) {
    bins.addWorld(rh::extrude(railProfile(x), path, opt), materials_.steel, 0, 1, {0, kFarRails});
    bins.addWorld(rh::extrude(farRailProfile(x), path, opt), materials_.steel, 0, 1, {kFarRails});
  }
  // Sleepers lie under the rail feet, half sunk in the ballast.
  // Only the top and the long sides show above the ballast.
  MeshData sleeper = mesh::box({2.5f, 0.16f, 0.24f}, {0.42f, 0.36f, 0.3f, 1}, mesh::kBoxTop | mesh::kBoxFront | mesh::kBoxBack);
  sleeper.transform(glm::translate(rh::Mat4(1.f), Vec3(0, -0.23f, 0)));
  const MeshData sleepers = rh::repeatAlongPath(sleeper, path, kSleeperSpacing, kSleeperSpacing / 2);
  // Far off the sleepers are less than a pixel each: they go on the small-scenery
  // layer that the camera stops drawing beyond a couple of hundred metres.
  bins.addWorld(sleepers, materials_.painted, MeshBins::kSmallSceneryLayer);
}

void TrackBuilder::buildLooks(MeshBins& bins) const {
  // Cut the main line where the bed changes (bridges), and every run short
  // enough that the renderer can cull the line cell by cell.
  std::vector<float> cuts;
  for (const BridgePlace& b : level_.bridges) cuts.insert(cuts.end(), {b.from, b.to});
  for (const LaidPiece& laid : level_.track.pieces()) {
    const float len = laid.piece.length();
    std::vector<float> marks{0.f};
    if (laid.mainLine)
      for (float c : cuts)
        if (c > laid.at + 0.01f && c < laid.at + len - 0.01f) marks.push_back(c - laid.at);
    marks.push_back(len);
    std::sort(marks.begin(), marks.end());
    for (size_t k = 0; k + 1 < marks.size(); ++k) {
      const float from = marks[k], to = marks[k + 1];
      const int runs = std::max(1, static_cast<int>(std::ceil((to - from) / kRunLength)));
      for (int r = 0; r < runs; ++r) {
        const float a = from + (to - from) * static_cast<float>(r) / static_cast<float>(runs);
        const float b = from + (to - from) * static_cast<float>(r + 1) / static_cast<float>(runs);
        bed(bins, pathOf(laid.piece, a, b), laid.mainLine ? laid.at + (a + b) / 2 : -1.f);
      }
    }
  }
  sideTracks(bins);
  bridges(bins);
  tunnels(bins);
}

void TrackBuilder::sideTracks(MeshBins& bins) const {
  for (const SideTrackPlace& t : level_.sideTracks) {
    const float from = t.joinBehind ? t.from - SideTrackPlace::kJoinLength : t.from;
    const float to = t.joinAhead ? t.to + SideTrackPlace::kJoinLength : t.to;
    for (float a = from; a < to - 0.01f; a += kRunLength) {
      const float b = std::min(to, a + kRunLength);
      std::vector<PathPoint> path;
      for (float d = a; d < b + 0.01f; d += std::min(4.f, b - a)) {
        const rh::RailPoint p = level_.sideTrackPoint(t, std::min(d, b));
        path.push_back({p.position, p.up});
        if (d >= b) break;
      }
      if (path.size() >= 2) bed(bins, path, (a + b) / 2);
    }
  }
}

void TrackBuilder::bridges(MeshBins& bins) const {
  for (const BridgePlace& b : level_.bridges) {
    const float span = b.to - b.from;
    const int piers = std::max(1, static_cast<int>(std::round(span / 24.f)) - 1);
    for (int i = 1; i <= piers; ++i) {
      const float at = b.from + span * static_cast<float>(i) / static_cast<float>(piers + 1);
      const rh::RailPoint p = level_.track.pointAt(at);
      const float ground = terrain_.height(p.position.x, p.position.z) - 2.f;
      const float top = p.position.y - 1.5f;
      if (top - ground < 1.f) continue;
      MeshData pier;
      scenery::place(pier, mesh::box({5.2f, top - ground, 2.4f}, kConcrete), {0, (top + ground) / 2 - p.position.y, 0});
      // Darker at the foot, where the water and the weather reach.
      for (size_t k = 0; k < pier.positions.size(); ++k)
        if (pier.positions[k].y < ground - p.position.y + 1) pier.colors[k] = scenery::shade(kConcrete, 0.6f);
      scenery::place(pier, mesh::box({6.0f, 0.6f, 3.0f}, scenery::shade(kConcrete, 1.05f)), {0, -1.8f, 0});
      const float heading = TrackLayout::headingOf(p.tangent);
      bins.add(pier, glm::translate(rh::Mat4(1.f), p.position) * glm::mat4_cast(rh::quatFromEuler({0, heading, 0})),
               materials_.painted);
    }
    // Abutments where the deck meets the banks.
    for (float at : {b.from, b.to}) {
      const rh::RailPoint p = level_.track.pointAt(at);
      MeshData abutment;
      scenery::place(abutment, mesh::box({7.5f, 8.f, 3.f}, kStone), {0, -5.5f, 0});
      bins.add(abutment,
               glm::translate(rh::Mat4(1.f), p.position) *
                   glm::mat4_cast(rh::quatFromEuler({0, TrackLayout::headingOf(p.tangent), 0})),
               materials_.painted);
    }
  }
}

void TrackBuilder::tunnels(MeshBins& bins) const {
  for (const TunnelPlace& t : level_.tunnels) {
    std::vector<PathPoint> path;
    for (float at = t.from; at < t.to; at += 4.f) {
      const rh::RailPoint p = level_.track.pointAt(at);
      path.push_back({p.position, p.up});
    }
    const rh::RailPoint end = level_.track.pointAt(t.to);
    path.push_back({end.position, end.up});
    // In pieces, so the bore is culled with the cells it passes.
    for (size_t first = 0; first + 1 < path.size(); first += 8) {
      std::vector<PathPoint> part(path.begin() + static_cast<long>(first),
                                  path.begin() + static_cast<long>(std::min(path.size(), first + 9)));
      bins.addWorld(rh::extrude(boreProfile(), part), materials_.painted);
    }
    const MeshData mouth = portal(16.f, Terrain::kTunnelCover + 0.3f, Terrain::kPortalDepth);
    for (int side = 0; side < 2; ++side) {
      const float at = side == 0 ? t.from : t.to;
      const rh::RailPoint p = level_.track.pointAt(at);
      float heading = TrackLayout::headingOf(p.tangent);
      if (side == 1) heading += 180.f;  // the far mouth looks back down the line
      bins.add(mouth, glm::translate(rh::Mat4(1.f), p.position) * glm::mat4_cast(rh::quatFromEuler({0, heading, 0})),
               materials_.painted);
    }
  }
}

void TrackBuilder::bufferStops(rh::World& world, rh::Transform& parent, Built& built) const {
  const auto stop = std::make_shared<const MeshData>(scenery::bufferStop());
  auto at = [&](const rh::Vec3& position, const rh::Vec3& tangent) {
    rh::GameObject& o = world.createObject("Buffers" + std::to_string(built.buffers.size() + 1), &parent);
    o.setTag(kObstacleTag);
    o.transform().setPositionAndRotation(position, rh::quatFromEuler({0, TrackLayout::headingOf(tangent) + 180.f, 0}));
    o.addComponent<rh::MeshRenderer>(stop, materials_.painted);
    // The beam reaches a metre in front of the end of the rails, so a train
    // meets it before the rails run out under it.
    auto& box = o.addComponent<rh::BoxCollider>();
    box.setSize({3.f, 1.6f, 1.6f});
    box.setCentre({0, 1.2f, 0.2f});
    built.buffers.push_back(&o);
  };
  auto endOf = [&](int piece) {
    const LaidPiece& last = level_.track.pieces()[static_cast<size_t>(piece)];
    const rh::RailPoint p = last.piece.at(last.piece.length());
    at(p.position, p.tangent);
  };
  // A pattern's line runs on into the next one.
  if (!level_.pattern) {
    const rh::RailPoint end = level_.track.pointAt(level_.track.length());
    at(end.position, end.tangent);
  }
  for (const SwitchLayout& sw : level_.track.switches())
    if (!sw.rejoins && !sw.offLine().empty()) endOf(sw.offLine().back());
  for (const SideTrackPlace& t : level_.sideTracks) {
    // A side track's open ends: the buffers face along it, towards its middle.
    if (!t.joinBehind) {
      const rh::RailPoint p = level_.sideTrackPoint(t, t.from);
      at(p.position, -p.tangent);
    }
    if (!t.joinAhead) {
      const rh::RailPoint p = level_.sideTrackPoint(t, t.to);
      at(p.position, p.tangent);
    }
  }
}
