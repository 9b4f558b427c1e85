/*
 * Builds a small 3D set under one root object: ground, track and trees gathered in one mesh, a
 * train from the catalogue, and the set's own light and camera. The constructor creates it all,
 * and the destructor removes it by destroying the root. In between, pose() computes the positions
 * of train and camera from the elapsed time alone, so the view at a given second doesn't depend on
 * the frame rate.
 */
#include "ads/HouseAdShowcase.h"

#include <cmath>
#include <memory>

#include "content/Noise.h"
#include "content/level/LevelMaterials.h"
#include "content/level/SceneryMeshes.h"
#include "platform/assets/MeshBuilders.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "train/TrainCatalog.h"
#include "train/TrainModel.h"
#include "train/TrainTemplates.h"

using rh::Color;
using rh::MeshData;
using rh::Vec3;

namespace {

constexpr float kLineLength = 700.f;

// Ground, ballast, sleepers and rails along +Z through the origin, with woods either side.
MeshData stage() {
  MeshData m = rh::mesh::plane(900, kLineLength + 200, 1, 1, {0.42f, 0.62f, 0.27f, 1});
  scenery::place(m, rh::mesh::box({5.2f, 0.35f, kLineLength}, {0.55f, 0.5f, 0.44f, 1}), {0, 0.17f, 0});
  // A sleeper spans heights 0.34 to 0.48 and the ballast ends at 0.345, so the bottom face is
  // buried and can be left out.
  const MeshData sleeper = rh::mesh::box({2.6f, 0.14f, 0.26f}, {0.38f, 0.3f, 0.24f, 1}, rh::mesh::kBoxAllFaces & ~rh::mesh::kBoxBottom);
  for (float z = -kLineLength / 2; z < kLineLength / 2; z += 0.65f) scenery::place(m, sleeper, {0, 0.41f, z});
  const MeshData rail = rh::mesh::box({0.08f, 0.16f, kLineLength}, {0.62f, 0.6f, 0.58f, 1});
  // The rails' centres are 1.435 apart. They rise from 0.48, the top of the sleepers, to 0.64, the
  // height at which the train is placed; change these heights together.
  for (float x : {-0.7175f, 0.7175f}) scenery::place(m, rail, {x, 0.56f, 0});
  rh::Noise variant(7);
  for (int i = 0; i < 260; ++i) {
    // Trees alternate sides and start 14 m out, which keeps the line clear. Each i divisible by 3
    // gives a pine, 1.2 times the drawn height: 10 becomes 12.
    const float side = i % 2 ? 1.f : -1.f;
    const float x = side * variant.range(14, 260);
    const float z = variant.range(-kLineLength / 2, kLineLength / 2);
    const float h = variant.range(7, 15);
    scenery::place(m, i % 3 ? scenery::broadleaf(h, variant, false) : scenery::pine(h * 1.2f, variant), {x, 0, z},
                   variant.range(0, 360));
  }
  return m;
}

}  // namespace

HouseAdShowcase::HouseAdShowcase(rh::World& world, int trainIndex) : world_(world) {
  rh::GameObject& root = world.createObject("HouseAdStage");
  world.keepAlive(root);
  root.transform().setPosition({kFarAway, 0, 0});
  root_ = &root;
  const LevelMaterials materials = LevelMaterials::make(EnvironmentInfo{});
  rh::GameObject& ground = world.createObject("Stage", &root.transform());
  ground.addComponent<rh::MeshRenderer>(std::make_shared<const MeshData>(stage()), materials.painted);

  std::string error;
  const std::vector<TrainInfo> trains = TrainCatalog::load(TrainCatalog::path(), error);
  if (trains.empty()) {
    // The stage is still built without a train: train_ stays empty, which pose() checks, and
    // trainLength_ and nose_ keep their defaults for aiming the camera.
    rh::Log::warning("House advert: no train to show: " + error);
  } else {
    // The second modulo brings negative numbers into range: with 5 trains, 7 gives 2 and -1 gives
    // 4. The size is cast to int first, since unsigned arithmetic would turn -1 into a huge
    // number.
    const size_t i = static_cast<size_t>(((trainIndex % static_cast<int>(trains.size())) + static_cast<int>(trains.size())) %
                                         static_cast<int>(trains.size()));
    name_ = trains[i].name;
    trainLength_ = TrainTemplates::trainLength(trains[i].look);
    // Half the engine's length, as the train's origin is taken to be the middle of its engine.
    nose_ = TrainTemplates::engineLength(trains[i].look.style) / 2;
    train_ = &TrainModel::build(world, &root.transform(), trains[i], materials);
    train_.get()->transform().setLocalPosition({0, 0.64f, 0});
  }

  // Its own sky and sun, for scenes that have none (the title and loading pages).
  auto& settings = root.addComponent<rh::RenderSettings>();
  settings.ambientLight = {0.5f, 0.53f, 0.58f, 1};
  rh::GameObject& sunObject = world.createObject("HouseAdSun", &root.transform());
  sunObject.transform().setRotation(rh::quatFromEuler({45, -35, 0}));
  auto& sun = sunObject.addComponent<rh::Light>();
  sun.type = rh::LightType::Directional;
  sun.intensity = 1.15f;
  sun.color = {1, 0.96f, 0.88f, 1};
  settings.sun = &sun;

  rh::GameObject& cam = world.createObject("HouseAdCamera", &root.transform());
  auto& camera = cam.addComponent<rh::Camera>();
  camera.depth = 1000;  // over every camera of the scene beneath
  camera.fieldOfView = 42;
  camera.nearClip = 0.3f;
  camera.farClip = 900;
  camera.clearMode = rh::ClearMode::SolidColor;
  camera.backgroundColor = {0.55f, 0.74f, 0.92f, 1};
  camera_ = &cam;
  // Gives the camera a valid view before the first timed pose.
  pose(false, 0);
}

HouseAdShowcase::~HouseAdShowcase() {
  // The handle may be empty if the root has already gone.
  if (rh::GameObject* r = root_.get()) world_.destroy(*r);
}

void HouseAdShowcase::pose(bool flyBy, float t) {
  rh::GameObject* cam = camera_.get();
  if (!cam) return;
  rh::GameObject* train = train_.get();
  Vec3 look{0, 2.2f, 0};
  // With nose_ at 9, the nose starts at z = -81 and draws level with the moving camera after about
  // 2.8 s.
  if (flyBy) {
    // The train runs past a camera low by the line, which turns to watch it go.
    const float z = -90.f + 34.f * t;
    if (train) train->transform().setLocalPosition({0, 0.64f, z});
    // The aim is 30% of the train's length behind the nose. With the default lengths at t = 2, z
    // is -22 and the aim is -22 + 9 - 12 = -25.
    look = {0, 2.4f, z + nose_ - trainLength_ * 0.3f};
    cam->transform().setLocalPosition({6.5f, 1.6f + 0.25f * t, 8.f + 2.f * t});
  } else {
    // The train stands; the camera circles its nose.
    if (train) train->transform().setLocalPosition({0, 0.64f, 0});
    // The angle grows by 0.1 radians a second, from 0.7 to 1.0 after 3 s, on a circle of radius 24
    // centred 9 m behind the nose.
    const float a = 0.7f + 0.1f * t;
    look = {0, 2.4f, nose_ - 9.f};
    cam->transform().setLocalPosition({std::sin(a) * 24.f, 4.5f, nose_ - 9.f + std::cos(a) * 24.f});
  }
  // `look` is relative to the root while lookAt takes a world position. Adding the root's position
  // is enough because the root is never rotated here.
  cam->transform().lookAt(root_.get()->transform().position() + look);
}
