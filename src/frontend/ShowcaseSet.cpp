/*
 * Assembles the menus' outdoor scene in two steps: build makes the ground, sky, ambient light and
 * sun, then trains loads the catalogue and puts a model on each track. Both place line i at x =
 * -kLineSpacing * i, so build needs a line count at least as large as the catalogue for every
 * train to stand on rails.
 */
#include "frontend/ShowcaseSet.h"

#include <memory>

#include "content/Noise.h"
#include "content/level/LevelMaterials.h"
#include "content/level/SceneryMeshes.h"
#include "platform/assets/MeshBuilders.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "train/TrainCatalog.h"
#include "train/TrainModel.h"
#include "train/TrainTemplates.h"

using rh::MeshData;
using rh::Vec3;

namespace {

constexpr float kLength = 420.f;

// Everything is merged into one mesh, so a single renderer draws the whole ground. The heights
// stack up: the ballast ends at 0.17 + 0.175 = 0.345 m, the sleepers at 0.41 + 0.07 = 0.48 and the
// rails at 0.56 + 0.08 = 0.64, which is kRailTop; changing one means moving those above it.
MeshData ground(int lines) {
  MeshData m = rh::mesh::plane(1200, kLength + 400, 1, 1, {0.43f, 0.6f, 0.28f, 1});
  // The bottom face is left out because it lies at 0.34 m, just inside the ballast.
  const MeshData sleeper =
      rh::mesh::box({2.6f, 0.14f, 0.26f}, {0.38f, 0.3f, 0.24f, 1}, rh::mesh::kBoxAllFaces & ~rh::mesh::kBoxBottom);
  const MeshData rail = rh::mesh::box({0.08f, 0.16f, kLength}, {0.62f, 0.6f, 0.58f, 1});
  for (int l = 0; l < lines; ++l) {
    const float x = -ShowcaseSet::kLineSpacing * static_cast<float>(l);
    scenery::place(m, rh::mesh::box({5.2f, 0.35f, kLength}, {0.55f, 0.5f, 0.44f, 1}), {x, 0.17f, 0});
    for (float z = -kLength / 2; z < kLength / 2; z += 0.65f) scenery::place(m, sleeper, {x, 0.41f, z});
    for (float r : {-0.7175f, 0.7175f}) scenery::place(m, rail, {x + r, 0.56f, 0});
  }
  // A platform along the first line, on the camera's side.
  scenery::place(m, rh::mesh::box({4.f, 1.1f, 90.f}, {0.72f, 0.7f, 0.66f, 1}), {5.2f, 0.55f, 0});
  // The yellow strip's centre at 1.11 less half its 0.02 height rests it exactly on the platform's
  // top at 1.1.
  scenery::place(m, rh::mesh::box({0.3f, 0.02f, 90.f}, {0.95f, 0.8f, 0.15f, 1}), {3.5f, 1.11f, 0});
  rh::Noise variant(11);
  for (int i = 0; i < 320; ++i) {
    const bool right = i % 2 == 0;
    // Even trees go to the right of the platform, odd ones beyond the last line: with 5 lines
    // their x lies between -48 and -340.
    const float x = right ? variant.range(16, 300) : -ShowcaseSet::kLineSpacing * static_cast<float>(lines) - variant.range(8, 300);
    const float z = variant.range(-kLength / 2, kLength / 2);
    const float h = variant.range(7, 15);
    scenery::place(m, i % 3 ? scenery::broadleaf(h, variant, false) : scenery::pine(h * 1.2f, variant), {x, 0, z},
                   variant.range(0, 360));
  }
  return m;
}

}  // namespace

rh::GameObject& ShowcaseSet::build(rh::World& world, int lines) {
  rh::GameObject& root = world.createObject("ShowcaseSet");
  const LevelMaterials materials = LevelMaterials::make(EnvironmentInfo{});
  rh::GameObject& land = world.createObject("Ground", &root.transform());
  land.addComponent<rh::MeshRenderer>(std::make_shared<const MeshData>(ground(lines)), materials.painted);
  auto& settings = root.addComponent<rh::RenderSettings>();
  settings.ambientLight = {0.5f, 0.53f, 0.58f, 1};
  settings.skybox = materials.sky;
  rh::GameObject& sunObject = world.createObject("Sun", &root.transform());
  sunObject.transform().setRotation(rh::quatFromEuler({40, -30, 0}));
  auto& sun = sunObject.addComponent<rh::Light>();
  sun.type = rh::LightType::Directional;
  sun.intensity = 1.15f;
  sun.color = {1, 0.95f, 0.86f, 1};
  settings.sun = &sun;
  return root;
}

float ShowcaseSet::noseOf(const TrainInfo& train) { return TrainTemplates::engineLength(train.look.style) / 2; }

// Replaces whatever `catalogue` held; entry i of the result belongs to catalogue[i].
std::vector<rh::GameObject*> ShowcaseSet::trains(rh::World& world, rh::GameObject& set, std::vector<TrainInfo>& catalogue) {
  std::string error;
  catalogue = TrainCatalog::load(TrainCatalog::path(), error);
  if (catalogue.empty()) {
    rh::Log::error("The showcase has no trains: " + error);
    return {};
  }
  const LevelMaterials materials = LevelMaterials::make(EnvironmentInfo{});
  std::vector<rh::GameObject*> out;
  for (size_t i = 0; i < catalogue.size(); ++i) {
    rh::GameObject& holder = world.createObject(catalogue[i].name, &set.transform());
    // Train 3, for example, stands at x = -24, its origin level with the top of the rails.
    holder.transform().setLocalPosition({-kLineSpacing * static_cast<float>(i), kRailTop, 0});
    TrainModel::build(world, &holder.transform(), catalogue[i], materials);
    out.push_back(&holder);
  }
  return out;
}
