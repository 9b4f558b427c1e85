// Static renderers merged into batches, and the batches kept up to date.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/StaticBatcher.h"
#include "platform/render/RenderTestMeshes.h"

using namespace rh;

namespace {

class BatchingTest : public ::testing::Test {
 protected:
  // Pieces are recorded in `all` in the order they are placed, so tests pick them by index. These
  // are plain pointers: one whose object was destroyed must not be used again.
  MeshRenderer& place(Vec3 at, const MaterialPtr& m) {
    GameObject& o = world.createObject("piece");
    o.transform().setPosition(at);
    auto& r = o.addComponent<MeshRenderer>(cube, m);
    r.isStatic = true;
    all.push_back(&r);
    return r;
  }
  // Hands over the full list of enabled renderers with no hint of what changed; the batcher has to
  // find that out itself.
  void update() {
    std::vector<MeshRenderer*> live;
    for (MeshRenderer* r : world.findObjectsOfType<MeshRenderer>())
      if (r->enabled()) live.push_back(r);
    batcher.update(live);
  }
  size_t batchedTriangles() const {
    size_t n = 0;
    for (const auto& b : batcher.batches()) n += b->triangleCount();
    return n;
  }
  // Takes the first batch without checking that it is the sole one; at() throws if there is none.
  const StaticBatch& only() const { return *batcher.batches().at(0); }

  World world;
  std::shared_ptr<const MeshData> cube = test::unitCube();
  MaterialPtr stone = std::make_shared<Material>("stone");
  MaterialPtr wood = std::make_shared<Material>("wood");
  StaticBatcher batcher;
  std::vector<MeshRenderer*> all;
};

TEST_F(BatchingTest, OneBatchPerMaterialMergedInWorldSpace) {
  for (int i = 0; i < 10; ++i) place({float(i) * 2, 0, 0}, stone);
  for (int i = 0; i < 3; ++i) place({0, 5, float(i)}, wood);
  update();
  ASSERT_EQ(batcher.batches().size(), 2u);
  EXPECT_EQ(batchedTriangles(), 13u * 12);
  // The order of the batches is not relied on, so the stone one is found by its material.
  const StaticBatch& s = batcher.batches()[0]->material == stone ? *batcher.batches()[0] : *batcher.batches()[1];
  EXPECT_EQ(s.mergedMesh().positions.size(), 10u * 24);
  EXPECT_FLOAT_EQ(s.bounds.min.x, -0.5f);
  // Centres run from 0 to 18 and a cube reaches 0.5 to each side, hence -0.5 to 18.5.
  EXPECT_FLOAT_EQ(s.bounds.max.x, 18.5f);
  // The second update finds nothing to do.
  batcher.takeRebuildCount();
  update();
  EXPECT_EQ(batcher.takeRebuildCount(), 0u);
}

TEST_F(BatchingTest, SwitchingAMemberOffDropsItsTrianglesWithoutMergingAgain) {
  for (int i = 0; i < 4; ++i) place({float(i) * 2, 0, 0}, stone);
  update();
  batcher.takeRebuildCount();
  const uint64_t indexRev = only().indexRevision;
  all[1]->setEnabled(false);
  all[2]->gameObject().setActive(false);
  update();
  EXPECT_EQ(batchedTriangles(), 2u * 12);
  EXPECT_EQ(batcher.takeRebuildCount(), 0u);
  // No rebuild but a newer index revision: the merged vertices stay and just the index list
  // changes.
  EXPECT_GT(only().indexRevision, indexRev);
  EXPECT_FLOAT_EQ(only().bounds.max.x, 6.5f);  // the last one still shows
  all[1]->setEnabled(true);
  all[2]->gameObject().setActive(true);
  update();
  EXPECT_EQ(batchedTriangles(), 4u * 12);
}

TEST_F(BatchingTest, DestroyedMovedAndRematerialisedMembersAreFollowed) {
  for (int i = 0; i < 3; ++i) place({float(i) * 2, 0, 0}, stone);
  update();
  world.destroy(all[0]->gameObject());
  // The tick lets the world free the destroyed object before update() gathers the renderers.
  world.tick(0.016f);
  update();
  EXPECT_EQ(batchedTriangles(), 2u * 12);

  all[1]->transform().setPosition({0, 10, 0});
  update();
  EXPECT_FLOAT_EQ(only().bounds.max.y, 10.5f);

  all[2]->sharedMaterial = wood;
  update();
  ASSERT_EQ(batcher.batches().size(), 2u);
  for (const auto& b : batcher.batches()) EXPECT_EQ(b->members.size(), 1u);

  // This was the sole member of the wood batch, so that batch must go too, leaving the stone one.
  all[2]->isStatic = false;
  update();
  EXPECT_FALSE(batcher.isBatched(*all[2]));
  EXPECT_EQ(batcher.batches().size(), 1u);
}

TEST_F(BatchingTest, ABatchStaysWithinSixteenBitIndices) {
  // The division gives the cubes that fit in one batch; ten more force a second.
  const size_t cubes = StaticBatcher::kMaxBatchVertices / 24 + 10;  // 24 vertices a cube
  // Lays the cubes out in rows of 50: number 123 stands at x 23, z 2.
  for (size_t i = 0; i < cubes; ++i) place({float(i % 50), 0, float(i / 50)}, stone);
  update();
  ASSERT_EQ(batcher.batches().size(), 2u);
  for (const auto& b : batcher.batches()) EXPECT_LE(b->mergedMesh().positions.size(), StaticBatcher::kMaxBatchVertices);
  EXPECT_EQ(batchedTriangles(), cubes * 12);
}

TEST_F(BatchingTest, MirroredMembersKeepTheirFacesPointingOut) {
  MeshRenderer& r = place({0, 0, 0}, stone);
  // A negative scale on one axis reverses the winding of each triangle, so merging has to turn the
  // index order back.
  r.transform().setLocalScale({-1, 1, 1});
  update();
  const MeshData m = only().mergedMesh();
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    // The cross product follows the winding; a positive dot product with the stored normal means
    // both point the same way.
    const Vec3 faceNormal = glm::cross(b - a, c - a);
    EXPECT_GT(glm::dot(faceNormal, m.normals[m.indices[t]]), 0) << "triangle " << t / 3;
  }
}

}  // namespace
