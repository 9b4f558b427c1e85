/*
 * Furnishes the line's surroundings, placing things by a distance along the main line and an
 * offset to its right, which beside() turns into a world position and heading. plan() registers
 * level patches with the terrain; roads, paths and poles later read the terrain's height, so it
 * belongs before build(). build() adds the fixed geometry to the mesh bins. buildMarkers() instead
 * creates scene objects for signal arms, lamps and halos, and for station and camera viewpoints,
 * and returns pointers to them. Its signals use the same offsets as the masts in signs(), so the
 * two must change together.
 */
#include "content/level/TrackSideBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/level/SceneryMeshes.h"
#include "content/level/Terrain.h"
#include "platform/assets/Extrusion.h"
#include "platform/assets/MeshBuilders.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"

using rh::Color;
using rh::MeshData;
using rh::PathPoint;
using rh::Vec2;
using rh::Vec3;
namespace mesh = rh::mesh;

namespace {

// Turns about the up axis first, then moves, so a mesh's local +Z ends up pointing along the
// heading.
rh::Mat4 pose(const Vec3& at, float heading) {
  return glm::translate(rh::Mat4(1.f), at) * glm::mat4_cast(rh::quatFromEuler({0, heading, 0}));
}

float sideSign(TrackSide side) { return side == TrackSide::Left ? -1.f : 1.f; }

// Platform cross-section on the right of the line; mirrored for the left.
rh::ExtrusionProfile platformProfile(float sign) {
  // The face towards the train stands 1.75 m from the track's centre and the top 0.95 m above it.
  // The foot goes 1.3 m below, so the sides reach down past the bed. Four points in a closed
  // outline make four segments, hence four colours, the third being the walking surface.
  rh::ExtrusionProfile p;
  p.closed = true;
  const float edge = 1.75f, back = 7.5f, top = 0.95f, foot = -1.3f;
  std::vector<Vec2> pts{{edge, foot}, {back, foot}, {back, top}, {edge, top}};
  if (sign < 0)
    for (auto& q : pts) q.x = -q.x;
  p.points = pts;
  p.segmentColors = {Color{0.5f, 0.5f, 0.48f, 1}, Color{0.62f, 0.6f, 0.56f, 1}, Color{0.74f, 0.72f, 0.68f, 1},
                     Color{0.6f, 0.58f, 0.55f, 1}};
  return p;
}

// Lies 2 cm above the platform's top of 0.95 m, so the two surfaces do not coincide, and starts
// 0.3 m in from the edge.
rh::ExtrusionProfile stripeProfile(float sign) {
  rh::ExtrusionProfile p;
  float a = 2.05f, b = 2.35f;
  // Swapped as well as negated, giving -2.35 to -2.05, so the points still run from left to right
  // as in the path and road profiles.
  if (sign < 0) std::swap(a, b), a = -a, b = -b;
  p.points = {{a, 0.97f}, {b, 0.97f}};
  p.segmentColors = {Color{0.95f, 0.8f, 0.15f, 1}};
  return p;
}

rh::ExtrusionProfile pathProfile(float width) {
  rh::ExtrusionProfile p;
  const float h = width / 2;
  p.points = {{-h - 0.4f, -0.2f}, {-h, 0.02f}, {h, 0.02f}, {h + 0.4f, -0.2f}};
  const Color gravel{0.62f, 0.58f, 0.5f, 1}, edge{0.5f, 0.47f, 0.4f, 1};
  p.segmentColors = {edge, gravel, edge};
  return p;
}

rh::ExtrusionProfile roadProfile(float width) {
  rh::ExtrusionProfile p;
  const float h = width / 2;
  p.points = {{-h - 0.8f, -0.25f}, {-h, 0.02f}, {-h + 0.25f, 0.03f}, {h - 0.25f, 0.03f}, {h, 0.02f}, {h + 0.8f, -0.25f}};
  const Color asphalt{0.27f, 0.27f, 0.28f, 1}, verge{0.48f, 0.45f, 0.38f, 1}, line{0.85f, 0.85f, 0.8f, 1};
  p.segmentColors = {verge, line, asphalt, line, verge};
  return p;
}

}  // namespace

// The tangent is flattened first, so an offset stays horizontal on a grade and keeps its full
// length. The cross product gives the line's right: +X for a heading of +Z. Distances past the
// ends are clamped by pointAt, so such things gather at the end of the line.
TrackSideBuilder::Spot TrackSideBuilder::beside(float at, float right, float up) const {
  const rh::RailPoint p = level_.track.pointAt(at);
  Vec3 flat{p.tangent.x, 0, p.tangent.z};
  flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : rh::kForward;
  const Vec3 r = glm::cross(rh::kUp, flat);
  return {p.position + r * right + Vec3(0, up, 0), TrackLayout::headingOf(flat)};
}

// Decides where telegraph poles may stand. A 200 m station at 500 keeps them out between 390 and
// 610, its half length plus 10 m each way.
bool TrackSideBuilder::clearOfStructures(float at) const {
  if (level_.inTunnel(at) || level_.onBridge(at)) return false;
  for (const StationPlace& s : level_.stations)
    if (std::abs(at - s.at) < s.length / 2 + 10) return false;
  for (const CrossingPlace& c : level_.crossings)
    if (std::abs(at - c.at) < 12) return false;
  for (const CrowdCrossingPlace& c : level_.crowdCrossings)
    if (std::abs(at - c.at) < 6) return false;
  return true;
}

void TrackSideBuilder::plan() {
  // Level ground behind each platform and around each crossing.
  for (const StationPlace& s : level_.stations) {
    const float sign = sideSign(s.side);
    // Patches follow the platform 20 m apart, 16 m out on its side. The extra 0.1 keeps rounding
    // from losing the last one: a 100 m platform gets six, from -50 to 50.
    for (float d = -s.length / 2; d <= s.length / 2 + 0.1f; d += 20.f) {
      const Spot spot = beside(s.at + d, sign * 16.f);
      terrain_.addFlat({{spot.position.x, spot.position.z}, 14.f, spot.position.y - 0.4f});
    }
  }
  for (const CrossingPlace& c : level_.crossings) {
    const Spot spot = beside(c.at, 0);
    terrain_.addFlat({{spot.position.x, spot.position.z}, 9.f, spot.position.y - 0.35f, true});
  }
  for (const CrowdCrossingPlace& c : level_.crowdCrossings) {
    const Spot spot = beside(c.at, 0);
    terrain_.addFlat({{spot.position.x, spot.position.z}, 6.f, spot.position.y - 0.4f, true});
  }
}

void TrackSideBuilder::build(MeshBins& bins) const {
  stations(bins);
  crossings(bins);
  signs(bins);
  if (level_.scenery.poles) poles(bins);
}

void TrackSideBuilder::stations(MeshBins& bins) const {
  for (const StationPlace& s : level_.stations) {
    // Only a station in (or reaching into) an area being built is made.
    const Vec3 middle = level_.track.pointAt(s.at).position, reach(s.length / 2 + 30.f, 0, s.length / 2 + 30.f);
    // The box reaches equally far in X and Z because the platform may run in any direction. The 30
    // m margin takes in the building, whose centre stands 11.5 m off the line.
    if (!bins.wantsBetween(middle - reach, middle + reach)) continue;
    const float sign = sideSign(s.side);
    std::vector<PathPoint> path;
    for (float d = -s.length / 2; d < s.length / 2; d += 4.f) {
      const rh::RailPoint p = level_.track.pointAt(s.at + d);
      path.push_back({p.position, rh::kUp});
    }
    // Added by itself so the platform ends exactly at its length: at 90 m the 4 m steps stop at
    // 43, and this point closes the gap to 45.
    const rh::RailPoint end = level_.track.pointAt(s.at + s.length / 2);
    path.push_back({end.position, rh::kUp});
    rh::ExtrusionOptions closed;
    closed.capEnds = true;
    bins.addWorld(rh::extrude(platformProfile(sign), path, closed), materials_.painted);
    bins.addWorld(rh::extrude(stripeProfile(sign), path), materials_.painted);

    const float side = sign > 0 ? 180.f : 0.f;  // the front door faces the track
    const Spot building = beside(s.at, sign * 11.5f, 0.95f);
    // With the line heading along +Z, a building on the right is turned to 270 degrees, so its
    // front looks back along -X at the rails; one on the left is turned to 90.
    bins.add(scenery::stationBuilding(std::min(15.f, s.length * 0.12f)), pose(building.position, building.heading + 90 + side),
             materials_.painted);
    // The shelters' centres are 0.6 of the platform's length apart and a shelter takes at most
    // 0.35 of it, so the two cannot meet.
    const float shelterLength = std::min(40.f, s.length * 0.35f);
    for (float d : {-s.length * 0.3f, s.length * 0.3f}) {
      const Spot shelter = beside(s.at + d, sign * 4.6f, 0.95f);
      MeshData m = scenery::shelter(shelterLength);
      bins.add(m, pose(shelter.position, shelter.heading + (sign > 0 ? 0.f : 180.f)), materials_.painted);
    }
    const bool lampsLit = level_.environment.lampsLit();
    // Benches stand 8 m past their lamps, halfway to the next one. On a 100 m platform the lamps
    // run from -42 to 38 and the benches from -34 to 46.
    for (float d = -s.length / 2 + 8; d < s.length / 2 - 4; d += 16.f) {
      const Spot lamp = beside(s.at + d, sign * 6.8f, 0.95f);
      const rh::Mat4 at = pose(lamp.position, lamp.heading + (sign > 0 ? 90.f : -90.f));
      bins.add(scenery::lampPost(), at, materials_.painted, kSmallLayer);
      if (lampsLit) {
        bins.add(scenery::lampHead(), at, materials_.glow, kSmallLayer);
        bins.add(scenery::lampPool(3.2f), at, materials_.lampPool, kSmallLayer);
      } else {
        bins.add(scenery::lampHead(), at, materials_.painted, kSmallLayer);
      }
      const Spot seat = beside(s.at + d + 8, sign * 5.8f, 0.95f);
      bins.add(scenery::bench(), pose(seat.position, seat.heading + (sign > 0 ? -90.f : 90.f)), materials_.painted,
               kSmallLayer);
    }
    // Name boards at both ends of the platform.
    for (float d : {-s.length / 2 + 6, s.length / 2 - 6}) {
      const Spot board = beside(s.at + d, sign * 5.f, 0.95f);
      MeshData m;
      scenery::place(m, mesh::cylinder(0.06f, 2.4f, 6, true, {0.2f, 0.22f, 0.25f, 1}), {-1.2f, 1.2f, 0});
      scenery::place(m, mesh::cylinder(0.06f, 2.4f, 6, true, {0.2f, 0.22f, 0.25f, 1}), {1.2f, 1.2f, 0});
      scenery::place(m, mesh::box({3.f, 0.7f, 0.1f}, {0.12f, 0.24f, 0.5f, 1}), {0, 2.4f, 0});
      // Slightly thicker than the board behind it, so the white band stands 1 cm proud on both
      // faces.
      scenery::place(m, mesh::box({2.6f, 0.12f, 0.12f}, {0.95f, 0.95f, 0.95f, 1}), {0, 2.4f, 0});
      bins.add(m, pose(board.position, board.heading + 90), materials_.painted, kSmallLayer);
    }
  }
}

// Takes metres across the line, positive to its right, and metres along it, both measured straight
// from the crossing's centre even where the track curves. Within 5 m the road stays 2 cm below
// rail level, from 25 m on it follows the land, and at 15 m it is exactly halfway between.
Vec3 TrackSideBuilder::roadPoint(const CrossingPlace& c, float along, float lane) const {
  const Spot centre = beside(c.at, 0);
  const float h = glm::radians(centre.heading);
  const Vec3 across{std::cos(h), 0, -std::sin(h)};  // the line's right
  const Vec3 ahead{std::sin(h), 0, std::cos(h)};
  Vec3 p = centre.position + across * along + ahead * lane;
  // The road rides 12 cm above the land, while its verges drop 25 cm and so end below the surface.
  const float ground = terrain_.height(p.x, p.z) + 0.12f;
  // Level with the rails over the bed, down to the land beyond it.
  const float near = std::clamp((std::abs(along) - 5.f) / 20.f, 0.f, 1.f);
  p.y = glm::mix(centre.position.y - 0.02f, ground, near * near * (3 - 2 * near));
  return p;
}

float TrackSideBuilder::groundHeight(const Vec3& p) const { return terrain_.height(p.x, p.z); }

// The two posts stand at opposite corners: the right one 4.2 m before the crossing, the left one
// 4.2 m after it. With the road 3 m wide either side of its centre, that leaves 1.2 m beyond its
// edge line.
TrackSideBuilder::Spot TrackSideBuilder::barrierPost(const CrossingPlace& c, float side) const {
  const Spot post = beside(c.at - side * 4.2f, side * 3.9f);
  // The arm reaches over its half of the road, towards the line's other side.
  return {post.position, post.heading + (side > 0 ? 90.f : -90.f) + 180.f};
}

void TrackSideBuilder::crossings(MeshBins& bins) const {
  for (const CrossingPlace& c : level_.crossings) {
    const Spot centre = beside(c.at, 0);
    std::vector<PathPoint> road;
    for (float s = -c.roadLength; s <= c.roadLength + 0.1f; s += 6.f) road.push_back({roadPoint(c, s), rh::kUp});
    bins.addWorld(rh::extrude(roadProfile(6.f), road), materials_.painted);
    // Boards between the rails.
    MeshData boards;
    for (float x : {-1.2f, 0.f, 1.2f})
      scenery::place(boards, mesh::box({0.5f, 0.08f, 6.2f}, {0.3f, 0.28f, 0.26f, 1}), {x * 0.55f, -0.02f, 0}, 0);
    bins.add(boards, pose(centre.position, centre.heading + 90), materials_.painted);
    for (float side : {-1.f, 1.f}) {
      // On the same corner as the barrier post, but 0.8 m farther from the road and 0.6 m farther
      // from the rails, so both have room.
      const Spot sign = beside(c.at - side * 5.f, side * 4.5f);
      bins.add(scenery::crossingSign(), pose(sign.position, sign.heading + (side > 0 ? 180.f : 0.f)), materials_.painted,
               kSmallLayer);
      // The arms move: the crossing's traffic builds them.
      if (c.barriers) {
        const Spot post = barrierPost(c, side);
        bins.add(scenery::barrierPost(), pose(post.position, post.heading), materials_.painted, kSmallLayer);
      }
    }
  }
  for (const CrowdCrossingPlace& c : level_.crowdCrossings) {
    const Spot centre = beside(c.at, 0);
    MeshData boards;
    for (float x : {-1.2f, 0.f, 1.2f})
      scenery::place(boards, mesh::box({0.5f, 0.08f, 2.6f}, {0.36f, 0.33f, 0.29f, 1}), {x * 0.55f, -0.02f, 0}, 0);
    bins.add(boards, pose(centre.position, centre.heading + 90), materials_.painted);
    // A gravel path either side, down from the bed to the fields, with a
    // post that says people cross here.
    for (float side : {-1.f, 1.f}) {
      std::vector<PathPoint> path;
      // Eight points, from 2.2 m to 19.7 m out from the track's centre.
      for (float s = 2.2f; s <= 22.1f; s += 2.5f) {
        const Spot at = beside(c.at, side * s);
        const float ground = terrain_.height(at.position.x, at.position.z) + 0.06f;
        // Near rail level up to 3 m out, then a straight blend down or up to the land, which is
        // reached at 9 m.
        const float near = std::clamp((s - 3.f) / 6.f, 0.f, 1.f);
        Vec3 p = at.position;
        p.y = glm::mix(centre.position.y - 0.05f, ground, near);
        path.push_back({p, rh::kUp});
      }
      // The left path was collected outwards, so it is turned round; both halves are then swept
      // towards the line's right.
      if (side < 0) std::reverse(path.begin(), path.end());
      bins.addWorld(rh::extrude(pathProfile(2.4f), path), materials_.painted);
      const Spot post = beside(c.at + side * 2.6f, side * 3.2f);
      bins.add(scenery::crowdSign(), pose(post.position, post.heading + (side > 0 ? 180.f : 0.f)), materials_.painted,
               kSmallLayer);
    }
  }
}

void TrackSideBuilder::signs(MeshBins& bins) const {
  for (const SpeedLimitPlace& l : level_.speedLimits) {
    // A limit that applies from the very start of the line gets no board.
    if (l.at < 1) continue;
    const Spot spot = beside(l.at, 2.9f, -0.25f);
    // The bins are asked first, so no sign mesh is made for a place they do not want.
    if (bins.wants(spot.position)) bins.add(scenery::speedSign(l.limit), pose(spot.position, spot.heading), materials_.painted, kSmallLayer);
  }
  for (const HornZonePlace& z : level_.hornZones) {
    const Spot spot = beside(z.at, 2.9f, -0.25f);
    bins.add(scenery::hornBoard(), pose(spot.position, spot.heading), materials_.painted, kSmallLayer);
  }
  for (const SignalPlace& s : level_.signals) {
    const Spot spot = beside(s.at, sideSign(s.side) * 2.9f, -0.3f);
    bins.add(s.semaphore() ? scenery::semaphorePost() : scenery::signalMast(), pose(spot.position, spot.heading),
             materials_.painted);
  }
}

void TrackSideBuilder::poles(MeshBins& bins) const {
  const MeshData pole = scenery::telegraphPole();
  std::vector<Vec3> tops;
  // Strings wires between the poles collected so far, then empties the list. A lone pole gets
  // none, since a span needs two.
  auto flushWires = [&]() {
    for (size_t i = 1; i < tops.size(); ++i) {
      const Vec3 a = tops[i - 1], b = tops[i];
      const float span = glm::length(b - a);
      // Poles follow each other 45 m apart along the line, so 70 m leaves room for curves and
      // slopes; anything longer goes without wires.
      if (span > 70) continue;
      // The span's wires go with the area its middle lies in.
      const Vec3 middle = (a + b) * 0.5f;
      if (!bins.wantsBetween(middle - Vec3(2, 0, 2), middle + Vec3(2, 0, 2))) continue;
      MeshData wire;
      const Vec3 dir = (b - a) / span;
      const Vec3 right = glm::normalize(glm::cross(rh::kUp, dir));
      for (float x : {-0.75f, -0.25f, 0.25f, 0.75f}) {
        // Each wire sags in four straight pieces.
        for (int k = 0; k < 4; ++k) {
          // The sag is a parabola on top of the straight line between the poles: 0.25 m above it
          // at both ends, 0.2 m below it a quarter of the way along and 0.35 m below it in the
          // middle.
          auto point = [&](int q) {
            const float t = static_cast<float>(q) / 4.f;
            return a + (b - a) * t + right * x + Vec3(0, 0.25f - 0.6f * 4 * t * (1 - t), 0);
          };
          const Vec3 p0 = point(k), p1 = point(k + 1);
          const float len = glm::length(p1 - p0);
          // The box is centred on its origin, so it is moved to the middle of the piece and its Z
          // axis turned along it. Neighbouring pieces share end points, which keeps the wire
          // unbroken.
          const rh::Mat4 m = glm::translate(rh::Mat4(1.f), (p0 + p1) * 0.5f) *
                             glm::mat4_cast(rh::lookRotation((p1 - p0) / len, rh::kUp));
          wire.append(mesh::box({0.025f, 0.025f, len}, {0.18f, 0.18f, 0.18f, 1}), m);
        }
      }
      // The vertices are already in world space, so no pose goes with them.
      bins.addWorld(wire, materials_.painted, kSmallLayer);
    }
    tops.clear();
  };
  for (float at = 20.f; at < level_.track.length() - 10.f; at += 45.f) {
    if (!clearOfStructures(at)) {
      // Ends the run here, so no wire is strung across the station, bridge, tunnel or crossing
      // that interrupts it.
      flushWires();
      continue;
    }
    const Spot spot = beside(at, -5.2f);
    Vec3 p = spot.position;
    // The foot sits 0.2 m below the land, so it does not show above uneven ground.
    p.y = terrain_.height(p.x, p.z) - 0.2f;
    bins.add(pole, pose(p, spot.heading + 90.f), materials_.painted, kSmallLayer);
    tops.push_back(p + Vec3(0, 7.15f, 0));
  }
  flushWires();
}

// Objects are numbered from 1 within their kind in the level's order, so "Signal1" belongs to the
// first entry of the returned signals.
TrackSideBuilder::Markers TrackSideBuilder::buildMarkers(rh::World& world, rh::Transform* parent) const {
  Markers markers;
  int n = 0;
  const MeshData lamp = mesh::cylinder(0.17f, 0.08f, 12, true);
  // Cylinders stand along Y; a quarter turn about X lays the disc flat against Z, the axis signals
  // look along.
  const rh::Mat4 facing = glm::mat4_cast(rh::quatFromEuler({90, 0, 0}));
  MeshData lens;
  lens.append(lamp, facing);
  auto lensMesh = std::make_shared<const MeshData>(lens);
  MeshData glow;
  glow.append(mesh::cylinder(0.55f, 0.02f, 16, true), facing);
  auto haloMesh = std::make_shared<const MeshData>(glow);
  auto armMesh = std::make_shared<const MeshData>(scenery::semaphoreArm());
  for (const SignalPlace& s : level_.signals) {
    const Spot spot = beside(s.at, sideSign(s.side) * 2.9f, -0.3f);
    rh::GameObject& signal = world.createObject("Signal" + std::to_string(++n), parent);
    signal.transform().setPositionAndRotation(spot.position, rh::quatFromEuler({0, spot.heading, 0}));
    Markers::Signal m;
    m.post = &signal;
    float redAt = 5.05f, greenAt = 4.25f;
    // The two kinds fill different fields: a semaphore gets an arm and no lamp objects, a light
    // signal two lamps and no arm. Both get halos, so code using the markers must allow for the
    // fields left unset.
    if (s.semaphore()) {
      // The arm reaches out over the line; its pivot's +Z points away from it.
      rh::GameObject& pivot = world.createObject("ArmPivot", &signal.transform());
      pivot.transform().setLocalPosition(scenery::kSemaphorePivot + Vec3(0, 0, -0.1f));
      pivot.transform().setLocalRotation(rh::quatFromEuler({0, sideSign(s.side) * 90.f, 0}));
      // The pivot holds the turn that depends on the signal's side, so the arm below it needs no
      // rotation of its own here.
      rh::GameObject& arm = world.createObject("Arm", &pivot.transform());
      arm.addComponent<rh::MeshRenderer>(armMesh, materials_.painted);
      m.arm = &arm;
      // Both glows at the lamp behind the spectacle.
      redAt = greenAt = scenery::kSemaphorePivot.y - 0.5f;
    } else {
      for (const auto& [name, y, material, out] :
           {std::tuple{"RedLamp", redAt, materials_.redGlow, &m.redLamp}, std::tuple{"GreenLamp", greenAt, materials_.greenGlow, &m.greenLamp}}) {
        rh::GameObject& l = world.createObject(name, &signal.transform());
        // The signal's +Z follows the line's heading, so a negative Z puts the lamp on the side an
        // approaching train sees.
        l.transform().setLocalPosition({0, y, -0.2f});
        l.addComponent<rh::MeshRenderer>(lensMesh, material);
        *out = &l;
      }
    }
    // A soft glow around a lamp that has just changed.
    for (const auto& [name, y, colour, out] :
         {std::tuple{"RedHalo", redAt, Color{1.f, 0.2f, 0.1f, 0.4f}, &m.redHalo},
          std::tuple{"GreenHalo", greenAt, Color{0.3f, 1.f, 0.4f, 0.4f}, &m.greenHalo}}) {
      rh::GameObject& h = world.createObject(name, &signal.transform());
      // Just in front of the lens: the lens face lies at -0.24 and the halo's back at -0.25, so
      // the two discs do not overlap.
      h.transform().setLocalPosition({0, y, s.semaphore() ? -0.36f : -0.26f});
      auto& r = h.addComponent<rh::MeshRenderer>(haloMesh, materials_.halo);
      r.material().color = colour;
      *out = &h;
    }
    // Copied in only at the end, because the loops above write the objects through pointers into
    // this local.
    markers.signals.push_back(m);
  }
  n = 0;
  for (const StationPlace& s : level_.stations) {
    const Spot spot = beside(s.at, sideSign(s.side) * 9.f, 2.5f);
    rh::GameObject& point = world.createObject("Station" + std::to_string(++n), parent);
    // The station view looks from the platform across the train.
    point.transform().setPosition(spot.position);
    // Aims at a point 12 m farther along the track and 1.5 m above it, so the view crosses the
    // line at a slant. The position must be set first, since the direction is worked out from it.
    point.transform().lookAt(beside(s.at + 12, 0, 1.5f).position);
    markers.stations.push_back(&point);
  }
  n = 0;
  for (const StaticCameraPlace& c : level_.staticCameras) {
    const Spot spot = beside(c.at, c.offset.x, c.offset.y);
    rh::GameObject& point = world.createObject("StaticCamera" + std::to_string(++n), parent);
    const rh::RailPoint ahead = level_.track.pointAt(c.at + c.offset.z);
    // offset.z counts along the track: the shift between the two line points carries the camera
    // round a curve or up a grade. On straight track, 10 moves it 10 m ahead. Near the line's end
    // pointAt clamps, so the shift gets shorter.
    point.transform().setPosition(spot.position + (ahead.position - level_.track.pointAt(c.at).position));
    point.transform().lookAt(level_.track.pointAt(c.at).position + Vec3(0, 1.5f, 0));
    markers.cameras.push_back(&point);
  }
  return markers;
}
