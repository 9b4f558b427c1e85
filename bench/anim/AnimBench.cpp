// What walking figures cost a frame: N figures of passenger size (20 solid
// parts, 480 vertices each) walking on waypoint routes, posed and skinned
// into one batch every frame. The cost of a station stop's walkers is the
// difference between N = 12 and N = 0.
#include <benchmark/benchmark.h>

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/CharacterAnimator.h"
#include "platform/anim/RigBatch.h"
#include "platform/anim/WaypointMover.h"
#include "platform/assets/MeshBuilders.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"

namespace {

std::shared_ptr<rh::SkinnedMesh> figureMesh(const rh::BipedRig& rig) {
  auto s = std::make_shared<rh::SkinnedMesh>();
  for (int part = 0; part < 20; ++part) {
    const auto bone = static_cast<rh::Bone>(part % rh::kBoneCount);
    rh::MeshData box = rh::mesh::box({0.1f, 0.2f, 0.1f}, rh::Color{0.5f, 0.3f, 0.2f, 1});
    box.transform(glm::translate(rh::Mat4(1.f), rig.at(bone)));
    s->add(box, bone);
  }
  return s;
}

void BM_WalkingFigures(benchmark::State& state) {
  rh::Log::setEchoToStderr(false);
  rh::World world;
  rh::GameObject& crowd = world.createObject("Crowd");
  crowd.addComponent<rh::MeshRenderer>();
  auto& batch = crowd.addComponent<rh::RigBatch>();
  auto rig = std::make_shared<rh::BipedRig>(rh::BipedRig::standard(1.75f));
  auto mesh = figureMesh(*rig);
  for (int i = 0; i < state.range(0); ++i) {
    rh::GameObject& o = world.createObject("Figure");
    const float x = static_cast<float>(i);
    o.transform().setPosition({x, 0, 0});
    auto& a = o.addComponent<rh::CharacterAnimator>();
    a.rig = rig;
    a.skin = mesh;
    a.SetWalking(true);
    batch.add(a);
    auto& walk = o.addComponent<rh::WaypointMover>();
    walk.points = {{x, 0, 0}, {x, 0, 30}};
    walk.speed = 2;
  }
  world.tick(1.f / 60.f);
  // Skinned as a drawn frame skins them (a world without a renderer would not).
  for (auto _ : state) {
    world.tick(1.f / 60.f);
    batch.Rebuild();
  }
  state.counters["vertices"] = static_cast<double>(batch.vertexCount());
}
BENCHMARK(BM_WalkingFigures)->Arg(0)->Arg(12)->Arg(48)->Unit(benchmark::kMicrosecond);

}  // namespace
