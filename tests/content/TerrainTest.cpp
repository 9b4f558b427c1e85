// The ground a level stands on, once its platforms, villages and crossings
// have levelled it: the bed under the line stays clear of it everywhere.
#include "content/level/Terrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "content/level/LevelLoader.h"
#include "content/level/LevelMaterials.h"
#include "content/level/SceneryBuilder.h"
#include "content/level/TrackSideBuilder.h"

namespace {

TEST(Terrain, NoFlatBuriesTheBedOfAnyLevel) {
  const auto names = LevelLoader::levelNames(LevelLoader::levelFolder());
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string error;
    const LevelDefinitionPtr level = LevelLoader::load(LevelLoader::pathOf(name), error);
    ASSERT_TRUE(level) << error;
    // The builders level the ground for what they place before the land is cut, as the level builder does.
    const LevelMaterials materials = LevelMaterials::make(level->environment);
    Terrain terrain(*level);
    TrackSideBuilder side(*level, terrain, materials);
    SceneryBuilder scenery(*level, terrain, materials);
    side.plan();
    scenery.plan();
    // Roads and the paths where people cross level the ground over the line on purpose.
    auto nearCrossing = [&](float at) {
      return std::any_of(level->crossings.begin(), level->crossings.end(),
                         [&](const CrossingPlace& c) { return std::abs(at - c.at) < 45.f; }) ||
             std::any_of(level->crowdCrossings.begin(), level->crowdCrossings.end(),
                         [&](const CrowdCrossingPlace& c) { return std::abs(at - c.at) < 45.f; });
    };
    int buried = 0;
    for (float at = 0; at <= level->track.length(); at += 2.f) {
      if (level->onBridge(at) || level->inTunnel(at) || nearCrossing(at)) continue;
      const rh::RailPoint p = level->track.pointAt(at);
      const rh::Vec3 right = glm::normalize(glm::cross(p.tangent, rh::kUp));
      // The middle of the bed and the ballast's shoulders, beyond the sleepers' ends.
      for (float across : {0.f, -2.4f, 2.4f}) {
        const rh::Vec3 q = p.position + right * across;
        const float above = terrain.height(q.x, q.z) - (p.position.y - Terrain::kBedDepth);
        if (above > 0.05f && buried++ < 5)
          ADD_FAILURE() << "the ground is " << above << " m over the bed " << across << " m across at " << at << " m";
      }
    }
    EXPECT_EQ(buried, 0);
  }
}

// Land cut finer on one side of an edge than on the other leaves no crack
// between them: wherever one side's edge stands above the other's, its skirt
// reaches down to the other, for every fineness either side may be drawn at.
TEST(Terrain, SkirtsCloseTheGapToEveryNeighbourOfAnotherFineness) {
  for (const char* name : {"Level2", "Level14", "Level26"}) {
    SCOPED_TRACE(name);
    std::string error;
    const LevelDefinitionPtr level = LevelLoader::load(LevelLoader::pathOf(name), error);
    ASSERT_TRUE(level) << error;
    const Terrain terrain(*level);
    constexpr float kChunk = Terrain::kChunk;
    // The edge x = `edgeX` of a chunk: its surface and its skirts' foot by z, as straight lines between points.
    struct Edge {
      std::vector<rh::Vec2> top, foot;  // (z, y)
    };
    auto edgeOf = [&](const Terrain::Chunk& c, float edgeX) {
      std::map<float, std::pair<float, float>> byZ;  // z: highest and lowest y there
      for (const rh::Vec3& p : c.mesh.positions) {
        if (std::abs(p.x - edgeX) > 1e-3f) continue;
        auto [it, fresh] = byZ.try_emplace(p.z, p.y, p.y);
        it->second = {std::max(it->second.first, p.y), std::min(it->second.second, p.y)};
      }
      Edge e;
      for (const auto& [z, y] : byZ) e.top.push_back({z, y.first}), e.foot.push_back({z, y.second});
      return e;
    };
    auto along = [](const std::vector<rh::Vec2>& line, float z) {
      for (size_t i = 0; i + 1 < line.size(); ++i)
        if (z <= line[i + 1].x) {
          const float t = (z - line[i].x) / (line[i + 1].x - line[i].x);
          return line[i].y + (line[i + 1].y - line[i].y) * t;
        }
      return line.back().y;
    };
    int pairs = 0, cracks = 0;
    for (float at = 0; at <= level->track.length(); at += 173.f) {
      const rh::RailPoint p = level->track.pointAt(at);
      const rh::Vec3 right = glm::normalize(glm::cross(p.tangent, rh::kUp));
      for (float across : {0.f, 70.f, -150.f, 230.f}) {
        const rh::Vec3 q = p.position + right * across;
        const int cx = static_cast<int>(std::floor(q.x / kChunk)), cz = static_cast<int>(std::floor(q.z / kChunk));
        auto variants = [&](int x, int z) {
          const Terrain::Near centre = terrain.nearest((static_cast<float>(x) + 0.5f) * kChunk, (static_cast<float>(z) + 0.5f) * kChunk);
          const int natural = Terrain::cellsFor(centre.distance);
          std::vector<Terrain::Chunk> v{terrain.chunkAt(x, z, centre)};
          if (natural >= 8) v.push_back(terrain.chunkAt(x, z, centre, 4));
          return v;
        };
        const float edgeX = static_cast<float>(cx + 1) * kChunk;
        for (const Terrain::Chunk& west : variants(cx, cz))
          for (const Terrain::Chunk& east : variants(cx + 1, cz)) {
            const Edge a = edgeOf(west, edgeX), b = edgeOf(east, edgeX);
            if (a.top.size() == b.top.size()) continue;  // alike: the same points
            ++pairs;
            for (float z = a.top.front().x; z <= a.top.back().x; z += 0.5f) {
              const float ya = along(a.top, z), yb = along(b.top, z);
              const float gap = ya > yb ? along(a.foot, z) - yb : along(b.foot, z) - ya;
              if (gap > 1e-3f && cracks++ < 5) ADD_FAILURE() << "a crack " << gap << " m high at x " << edgeX << ", z " << z;
            }
          }
      }
    }
    EXPECT_GT(pairs, 10);
    EXPECT_EQ(cracks, 0);
  }
}

// Far land drawn hollow (its edge points and middle only) meets its
// neighbours exactly where the whole chunk does, with half the faces; by a
// tunnel, where the ground is cut, a chunk stays whole.
TEST(Terrain, AHollowChunkKeepsTheWholeOnesEdges) {
  std::string error;
  const LevelDefinitionPtr level = LevelLoader::load(LevelLoader::pathOf("Level14"), error);
  ASSERT_TRUE(level) << error;
  const Terrain terrain(*level);
  constexpr float kChunk = Terrain::kChunk;
  int compared = 0;
  for (float at = 0; at <= level->track.length(); at += 211.f) {
    const rh::RailPoint p = level->track.pointAt(at);
    const rh::Vec3 right = glm::normalize(glm::cross(p.tangent, rh::kUp));
    for (float across : {0.f, 120.f, -300.f}) {
      const rh::Vec3 q = p.position + right * across;
      const int cx = static_cast<int>(std::floor(q.x / kChunk)), cz = static_cast<int>(std::floor(q.z / kChunk));
      const Terrain::Near centre = terrain.nearest((static_cast<float>(cx) + 0.5f) * kChunk, (static_cast<float>(cz) + 0.5f) * kChunk);
      const Terrain::Chunk whole = terrain.chunkAt(cx, cz, centre, 4, false);
      const Terrain::Chunk hollow = terrain.chunkAt(cx, cz, centre, 4, false, true);
      auto edges = [&](const Terrain::Chunk& c) {
        std::map<std::pair<float, float>, float> out;  // (x, z) on an edge: y
        for (const rh::Vec3& v : c.mesh.positions) {
          const float lx = v.x - static_cast<float>(cx) * kChunk, lz = v.z - static_cast<float>(cz) * kChunk;
          if (std::abs(lx) < 1e-3f || std::abs(lx - kChunk) < 1e-3f || std::abs(lz) < 1e-3f || std::abs(lz - kChunk) < 1e-3f)
            out[{v.x, v.z}] = v.y;
        }
        return out;
      };
      EXPECT_EQ(edges(hollow), edges(whole)) << "chunk " << cx << ", " << cz;
      if (hollow.mesh.triangleCount() == 16) {
        ++compared;
      } else {
        // By a tunnel: left whole.
        EXPECT_EQ(hollow.mesh.positions, whole.mesh.positions);
        EXPECT_EQ(hollow.mesh.indices, whole.mesh.indices);
      }
    }
  }
  EXPECT_GT(compared, 10);
}

// The land's cache is worked out a tile at a time, when first asked for:
// asked in another order, from several threads at once, across the tiles'
// edges, every height and nearest point comes out as it does asked in order.
TEST(Terrain, HeightsDoNotDependOnWhatWasAskedFirst) {
  std::string error;
  const LevelDefinitionPtr level = LevelLoader::load(LevelLoader::pathOf("Level2"), error);
  ASSERT_TRUE(level) << error;
  const Terrain inOrder(*level), scattered(*level);
  std::vector<rh::Vec2> points;
  for (float at = 0; at <= level->track.length(); at += 37.f) {
    const rh::RailPoint p = level->track.pointAt(at);
    const rh::Vec3 right = glm::normalize(glm::cross(p.tangent, rh::kUp));
    for (float across : {0.f, 30.f, -95.f, 400.f, -1300.f}) points.push_back({p.position.x + right.x * across, p.position.z + right.z * across});
  }
  std::vector<float> expected;
  for (const rh::Vec2& q : points) expected.push_back(inOrder.height(q.x, q.y));
  constexpr size_t kThreads = 4;
  std::vector<std::vector<float>> got(kThreads, std::vector<float>(points.size()));
  std::vector<std::vector<float>> near(kThreads, std::vector<float>(points.size()));
  std::vector<std::thread> threads;
  for (size_t t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // Each in an order of its own, some looking for the nearest point first.
      std::vector<size_t> order(points.size());
      std::iota(order.begin(), order.end(), size_t{0});
      std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(t)));
      for (const size_t i : order) {
        if (t >= 2) near[t][i] = scattered.nearest(points[i].x, points[i].y).distance;
        got[t][i] = scattered.height(points[i].x, points[i].y);
      }
    });
  for (std::thread& t : threads) t.join();
  for (size_t t = 0; t < kThreads; ++t)
    for (size_t i = 0; i < points.size(); ++i) {
      ASSERT_EQ(got[t][i], expected[i]) << "thread " << t << ", point " << i;
      if (t >= 2) {
        ASSERT_EQ(near[t][i], inOrder.nearest(points[i].x, points[i].y).distance) << "point " << i;
      }
    }
}

TEST(Terrain, AFieldColoursAllTheLandItCoversAndNoMore) {
  std::string error;
  const LevelDefinitionPtr level = LevelLoader::load(LevelLoader::pathOf("Level2"), error);
  ASSERT_TRUE(level) << error;
  Terrain terrain(*level);
  // A turned field well off the line, its middle on a corner where four of the
  // squares the fields are filed under meet.
  const rh::RailPoint p = level->track.pointAt(600.f);
  const rh::Vec3 right = glm::normalize(glm::cross(p.tangent, rh::kUp));
  const rh::Vec3 off = p.position + right * 160.f;
  const rh::Vec2 centre{std::round(off.x / 128.f) * 128.f, std::round(off.z / 128.f) * 128.f};
  const rh::Color magenta{1, 0, 1, 1};
  const float heading = 30.f;
  const rh::Vec2 half{70.f, 45.f};
  terrain.addField({centre, half, heading, magenta, 0.f});
  // Where a point lies in the field's own axes, past its edges (negative: inside).
  auto outside = [&](float x, float z) {
    const float a = glm::radians(heading);
    const rh::Vec2 rel = rh::Vec2(x, z) - centre;
    const rh::Vec2 local{rel.x * std::cos(a) - rel.y * std::sin(a), rel.x * std::sin(a) + rel.y * std::cos(a)};
    return std::max(std::abs(local.x) - half.x, std::abs(local.y) - half.y);
  };
  int inside = 0;
  for (const Terrain::Chunk& chunk : terrain.meshes([&](MeshBins::Area a) { return a == MeshBins::areaOf({centre.x, 0, centre.y}); }))
    for (size_t i = 0; i < chunk.mesh.positions.size(); ++i) {
      const rh::Vec3& v = chunk.mesh.positions[i];
      const rh::VertexColor c = chunk.mesh.colors[i];
      const bool isMagenta = c.r > 250 && c.g < 5 && c.b > 250;
      const float past = outside(v.x, v.z);
      if (past < -0.5f) {
        ++inside;
        EXPECT_TRUE(isMagenta) << "at " << v.x << ", " << v.z;
      } else if (past > 0.5f) {
        EXPECT_FALSE(isMagenta) << "at " << v.x << ", " << v.z;
      }
    }
  EXPECT_GT(inside, 20);
}

}  // namespace
