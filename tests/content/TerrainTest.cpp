// The ground a level stands on, once its platforms, villages and crossings
// have levelled it: the bed under the line stays clear of it everywhere.
#include "content/level/Terrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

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

}  // namespace
