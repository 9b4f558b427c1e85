// What a camera draws: frustum, culling mask, per-layer cull distances, order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScene.h"
#include "platform/render/RenderTestMeshes.h"
#include "platform/render/StaticGeometry.h"

using namespace rh;

namespace {

// Places unit cubes around a camera that starts at the origin looking along +z, then checks the
// draw list that culling builds from them. The helpers put named objects into one world;
// drawnNames() gathers that world into the scene, culls it for the camera and turns the surviving
// items back into names, filling the stats on the way. Culling works on what was gathered, so
// objects and materials must be set up before that step.
class CullingTest : public ::testing::Test {
 protected:
  CullingTest() {
    camera = &world.createObject("Camera").addComponent<Camera>();
    material = std::make_shared<Material>("grey");
  }
  MeshRenderer& place(const std::string& name, Vec3 at, int layer = 0, bool isStatic = false) {
    GameObject& o = world.createObject(name);
    o.transform().setPosition(at);
    o.setLayer(layer);
    auto& r = o.addComponent<MeshRenderer>(cube, material);
    r.isStatic = isStatic;
    return r;
  }
  std::vector<std::string> drawnNames(float aspect = 1.6f) {
    scene.gather(world);
    std::vector<DrawItem> items;
    scene.cull(*camera, aspect, items, &stats);
    // An item carries a renderer, a piece of static geometry or neither. Neither means a merged
    // batch, which has no single object to name. The names keep the draw order, so tests can check
    // sorting as well.
    std::vector<std::string> names;
    for (const DrawItem& d : items)
      names.push_back(d.renderer   ? d.renderer->gameObject().name()
                      : d.geometry ? d.geometry->gameObject().name()
                                   : "batch");
    return names;
  }

  World world;
  Camera* camera;
  MaterialPtr material;
  std::shared_ptr<const MeshData> cube = test::unitCube();
  RenderScene scene;
  CullStats stats;
};

TEST_F(CullingTest, FrustumMaskAndLayerDistancesDecideWhatIsDrawn) {
  camera->layerCullDistances[9] = 200;
  // Clears bit 5 alone, so layers 0, 3 and 9 still pass the mask.
  camera->cullingMask &= ~(1u << 5);
  struct Case {
    const char* name;
    Vec3 at;
    int layer;
    bool drawn;
  } cases[] = {
      {"ahead", {0, 0, 10}, 0, true},
      {"behind", {0, 0, -10}, 0, false},
      {"far left", {-100, 0, 10}, 0, false},
      {"past the far plane", {0, 0, 1100}, 0, false},
      {"layer 9 near", {0, 0, 150}, 9, true},
      {"layer 9 past 200", {0, 0, 250}, 9, false},
      {"layer 3 at 250 uses the far plane", {0, 0, 250}, 3, true},
      {"masked layer 5", {0, 0, 20}, 5, false},
      {"edge of the view", {10, 0, 10}, 0, true},  // the cube pokes into the 80 degree wide view
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    place(c.name, c.at, c.layer);
    if (c.drawn) expected.push_back(c.name);
  }
  auto drawn = drawnNames();
  // Items come out by distance rather than in table order, so both lists are sorted and only
  // membership is compared.
  std::sort(drawn.begin(), drawn.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(drawn, expected);
  // The nine cases split into 4 drawn, 1 masked, 2 too far and 2 outside the view: each culled
  // cube counts under one reason only.
  EXPECT_EQ(stats.culledByMask, 1u);
  EXPECT_EQ(stats.culledByDistance, 2u);  // layer 9 past 200, and past the far plane
  EXPECT_EQ(stats.culledByFrustum, 2u);
  EXPECT_EQ(stats.triangles, expected.size() * 12);
}

TEST_F(CullingTest, SwitchedOffAndInactiveRenderersAreNotDrawnAndOpaqueComesNearestFirst) {
  place("far", {0, 0, 30});
  place("near", {0, 0, 5});
  place("middle", {0, 0, 15});
  // At 8 and 9 m these two would sort between "near" and "middle" if either the component switch
  // or the object switch were ignored.
  place("off", {0, 0, 8}).setEnabled(false);
  place("inactive", {0, 0, 9}).gameObject().setActive(false);
  EXPECT_EQ(drawnNames(), (std::vector<std::string>{"near", "middle", "far"}));
}

TEST_F(CullingTest, TransparentItemsComeLastFarthestFirst) {
  auto glass = std::make_shared<Material>("glass");
  glass->transparent = true;
  place("near glass", {0, 0, 4}).sharedMaterial = glass;
  place("far glass", {0, 0, 40}).sharedMaterial = glass;
  place("wall", {0, 0, 20});
  scene.gather(world);
  std::vector<DrawItem> items;
  // The result is the number of opaque items, here just the wall, so it is also the index where
  // the transparent ones start.
  EXPECT_EQ(scene.cull(*camera, 1.6f, items), 1u);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].renderer->gameObject().name(), "far glass");
  EXPECT_EQ(items[2].renderer->gameObject().name(), "near glass");
}

TEST_F(CullingTest, OrthographicViewIsABox) {
  camera->projection = Projection::Orthographic;
  camera->orthographicSize = 5;  // 10 high, 16 wide at aspect 1.6
  // The box reaches 8 to each side and 5 up. This cube ends at x = 7.5 and y = 4.5, while the next
  // two begin at x = 8.5 and y = 5.5.
  place("inside", {7, 4, 50});
  place("right of it", {9, 0, 50});
  place("above it", {0, 6, 50});
  EXPECT_EQ(drawnNames(1.6f), (std::vector<std::string>{"inside"}));
}

TEST_F(CullingTest, StaticBatchesAreCulledByTheirBounds) {
  // Two cells of the ground grid: the one behind the camera is not drawn.
  for (int i = 0; i < 4; ++i) place("ahead", {float(i), 0, 20}, 0, true);
  for (int i = 0; i < 4; ++i) place("behind", {float(i), 0, -200}, 0, true);
  EXPECT_EQ(drawnNames(), (std::vector<std::string>{"batch"}));
  // Both groups were merged, so the single "batch" above comes from culling and not from a group
  // that never became one.
  EXPECT_EQ(scene.batcher().batches().size(), 2u);
  EXPECT_EQ(stats.triangles, 4u * 12);
}

TEST_F(CullingTest, StaticGeometryIsCulledLikeARendererAndTakesTurnsByItsDetailBand) {
  auto piece = [&](const std::string& name, Vec3 at, float from, float to) -> StaticGeometry& {
    GameObject& o = world.createObject(name);
    o.transform().setPosition(at);
    auto& g = o.addComponent<StaticGeometry>(*cube, material);
    g.drawFrom = from;
    g.drawTo = to;
    // Both versions of an area measure from the same spot, 30 m to the side.
    g.lodCentre = {30, 0, 0};
    return g;
  };
  // Its band covers every distance used here, so only the view can remove it; the camera never
  // goes farther back than z = -200.
  piece("behind", {0, 0, -400}, 0, 1e9f);
  piece("fine", {0, 0, 40}, 0, 100);
  // The bands meet at 100, so one of the two versions is drawn at a time.
  piece("coarse", {0, 0, 40}, 100, 1e9f);
  struct Case {
    float z;
    std::vector<std::string> drawn;
  } cases[] = {
      {0, {"fine"}},         // 50 m from the centre across the ground
      {-54.f, {"fine"}},     // 98.9 m: just inside the band
      {-57.f, {"coarse"}},   // 101.5 m: just outside it
      {-200.f, {"coarse"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    camera->transform().setPosition({0, 0, c.z});
    // Across the ground only: a camera high above the same spot picks the same version.
    EXPECT_EQ(drawnNames(), c.drawn);
    // Height must not count: at z = -54 the straight-line distance from up here is about 115 m,
    // which would wrongly pick "coarse".
    camera->transform().setPosition({0, 60, c.z});
    camera->transform().lookAt({0, 0, 40});
    EXPECT_EQ(drawnNames(), c.drawn);
    // Back to the identity rotation (w comes first), or the next case would start with the camera
    // still tilted down.
    camera->transform().setRotation(Quat(1, 0, 0, 0));
  }
}

}  // namespace
