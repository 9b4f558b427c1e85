// Walking figures: the feet keep to the ground while the figure moves, a
// figure that stands idles, a batch draws its active figures as one mesh, and
// the waypoint mover walks its route.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/CharacterAnimator.h"
#include "platform/anim/RigBatch.h"
#include "platform/anim/WaypointMover.h"
#include "platform/assets/MeshBuilders.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

rh::CharacterAnimator& figure(rh::World& world, const char* name = "Figure") {
  auto& a = world.createObject(name).addComponent<rh::CharacterAnimator>();
  a.rig = std::make_shared<rh::BipedRig>(rh::BipedRig::standard(1.75f));
  return a;
}

TEST(CharacterAnimator, TheStanceFootKeepsToTheGroundWhileTheFigureWalks) {
  for (float speed : {1.2f, 2.f}) {
    rh::World world;
    rh::CharacterAnimator& a = figure(world);
    a.SetWalking(true);
    rh::Transform& t = a.transform();
    // Walk for a while, then look at every frame in which a foot is on the ground.
    float z = 0, slide = 0, planted = 0, lowest = 1e9f, highest = -1e9f;
    rh::Vec3 before = a.anklePosition(true);
    for (int i = 0; i < 600; ++i) {
      z += speed * kFrame;
      t.setPosition({0, 0, z});
      world.tick(kFrame);
      const rh::Vec3 now = a.anklePosition(true);
      if (i > 120) {
        lowest = std::min(lowest, now.y);
        highest = std::max(highest, now.y);
        // The foot counts as planted in the lowest part of its swing.
        if (now.y < lowest + 0.02f) {
          slide += std::abs(now.z - before.z);
          planted += speed * kFrame;
        }
      }
      before = now;
    }
    EXPECT_GT(highest - lowest, 0.05f) << "the foot lifts in the swing";
    ASSERT_GT(planted, 0.f);
    EXPECT_LT(slide / planted, 0.08f) << "a planted foot keeps its place, at " << speed;
    EXPECT_NEAR(a.walkWeight(), 1.f, 1e-5f);
  }
}

TEST(CharacterAnimator, AFigureThatStopsMovingIdlesEvenWhenWalking) {
  rh::World world;
  rh::CharacterAnimator& a = figure(world);
  a.SetWalking(true);
  for (int i = 0; i < 30; ++i) {
    a.transform().setPosition({0, 0, 0.03f * static_cast<float>(i)});
    world.tick(kFrame);
  }
  EXPECT_GT(a.walkWeight(), 0.9f);
  const float phase = a.phase();
  for (int i = 0; i < 30; ++i) world.tick(kFrame);
  EXPECT_EQ(a.walkWeight(), 0.f);
  EXPECT_EQ(a.phase(), phase) << "the stride does not run on the spot";
  a.ClearStates();
  EXPECT_FALSE(a.walking());
  // Idle, the feet stay level with the ground.
  EXPECT_NEAR(a.anklePosition(true).y, a.rig->ankleHeight, 0.01f);
}

TEST(RigBatch, DrawsEveryActiveFigureInOneMeshThatChangesEveryFrame) {
  rh::World world;
  auto skin = std::make_shared<rh::SkinnedMesh>();
  rh::MeshData headPart = rh::mesh::box({0.3f, 0.3f, 0.3f});
  headPart.transform(glm::translate(rh::Mat4(1.f), rh::BipedRig::standard(1.75f).at(rh::Bone::Head)));
  skin->add(headPart, rh::Bone::Head);
  rh::GameObject& batchObject = world.createObject("Crowd");
  auto& renderer = batchObject.addComponent<rh::MeshRenderer>();
  auto& batch = batchObject.addComponent<rh::RigBatch>();
  rh::CharacterAnimator& a = figure(world, "A");
  rh::CharacterAnimator& b = figure(world, "B");
  a.skin = b.skin = skin;
  b.transform().setPosition({5, 0, 0});
  batch.add(a);
  batch.add(b);
  world.tick(kFrame);
  // A world that draws nothing skins nothing; asked, the batch poses them all.
  EXPECT_EQ(renderer.meshRevision, 0u);
  EXPECT_EQ(batch.vertexCount(), 0u);
  batch.Rebuild();
  const size_t one = skin->mesh.positions.size();
  EXPECT_EQ(batch.vertexCount(), 2 * one);
  const uint64_t revision = renderer.meshRevision;
  // The second figure's head is where its object stands, lifted to head height.
  const rh::Vec3 head = renderer.mesh->positions[one];
  EXPECT_NEAR(head.x, 5, 0.2f);
  EXPECT_GT(head.y, 1.3f);
  b.gameObject().setActive(false);
  world.tick(kFrame);
  batch.Rebuild();
  EXPECT_EQ(batch.vertexCount(), one);
  EXPECT_GT(renderer.meshRevision, revision);
  world.destroy(a.gameObject());
  world.tick(kFrame);
  batch.Rebuild();
  EXPECT_EQ(batch.vertexCount(), 0u);
  EXPECT_EQ(batch.memberCount(), 1u);
}

TEST(WaypointMover, WalksItsRouteTurnsBackAndStopsWhenAsked) {
  rh::World world;
  rh::GameObject& o = world.createObject("Walker");
  auto& m = o.addComponent<rh::WaypointMover>();
  m.points = {{0, 0, 0}, {0, 0, 2}};
  m.speed = 1;
  world.tick(kFrame);
  for (int i = 0; i < 60; ++i) world.tick(kFrame);
  EXPECT_NEAR(o.transform().position().z, 1, 0.05f);
  EXPECT_NEAR(rh::eulerFromQuat(o.transform().rotation()).y, 0, 1) << "facing the way it goes";
  for (int i = 0; i < 120; ++i) world.tick(kFrame);
  EXPECT_EQ(m.target(), 0u) << "ping-pong: back to the start";
  EXPECT_LT(o.transform().position().z, 2.f);
  m.Stop();
  const rh::Vec3 held = o.transform().position();
  for (int i = 0; i < 30; ++i) world.tick(kFrame);
  EXPECT_EQ(o.transform().position(), held);
  m.atEnd = rh::WaypointMover::AtEnd::Stop;
  m.Play();
  for (int i = 0; i < 400; ++i) world.tick(kFrame);
  EXPECT_FALSE(m.moving());
  EXPECT_NEAR(o.transform().position().z, 0, 1e-4f);
}

}  // namespace
