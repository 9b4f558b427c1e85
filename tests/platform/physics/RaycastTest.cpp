// Picking with the pointer: the ray from a camera through a screen point.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "platform/physics/CameraRay.h"

using namespace rh;
using namespace rh::test;

namespace {

constexpr Vec2 kScreen{1280, 720};

// Where a world point shows on the screen, worked out by hand.
Vec2 project(const CameraView& cam, const Vec3& p) {
  const Vec3 local = glm::inverse(cam.rotation) * (p - cam.position);
  Vec2 ndc;
  if (cam.orthographic) {
    ndc = {local.x / (cam.orthographicSize * cam.aspect), local.y / cam.orthographicSize};
  } else {
    const float t = std::tan(glm::radians(cam.fieldOfView) / 2);
    ndc = {local.x / (local.z * t * cam.aspect), local.y / (local.z * t)};
  }
  return {(ndc.x + 1) / 2 * kScreen.x, (1 - ndc.y) / 2 * kScreen.y};
}

class RaycastTest : public PhysicsTest {
 protected:
  RaycastTest() {
    // A 3 x 3 board of level tiles, numbered row by row from the far left.
    int n = 1;
    for (float z : {3.f, 0.f, -3.f})
      for (float x : {-3.f, 0.f, 3.f}) {
        GameObject& t = box("Level" + std::to_string(n++), {x, 0, z}, {2, 0.5f, 2});
        t.setLayer(5);
        tiles.push_back(&t);
      }
    // A trigger between the camera and the board.
    box("Glass", {0, 3, 0}, {30, 0.1f, 30}, true);
  }
  std::vector<GameObject*> tiles;
};

TEST_F(RaycastTest, ARayThroughATilesPixelHitsThatTileAndSkipsTriggers) {
  std::vector<CameraView> cams(2);
  cams[0].position = {1, 9, -11};
  cams[0].rotation = lookRotation(Vec3(0, 0, 0) - cams[0].position);
  cams[0].fieldOfView = 50;
  cams[0].aspect = kScreen.x / kScreen.y;
  cams[1] = cams[0];
  cams[1].orthographic = true;
  cams[1].orthographicSize = 7;
  for (const CameraView& cam : cams) {
    SCOPED_TRACE(cam.orthographic ? "orthographic" : "perspective");
    for (GameObject* tile : tiles) {
      // A point on the tile's top face a little off its centre.
      const Vec2 px = project(cam, tile->transform().position() + Vec3(0.4f, 0.25f, -0.3f));
      const Ray ray = screenPointToRay(cam, px, kScreen);
      RaycastHit hit;
      ASSERT_TRUE(physics->raycast(ray, hit)) << tile->name();
      EXPECT_EQ(hit.gameObject, tile) << tile->name() << " got " << hit.gameObject->name();
      EXPECT_NEAR(hit.point.y, 0.25f, 1e-3f);
      EXPECT_GT(hit.normal.y, 0.99f);
      EXPECT_NEAR(hit.distance, glm::length(hit.point - ray.origin), 1e-3f);
    }
    // Between the tiles there is nothing to hit but the trigger, skipped.
    RaycastHit miss;
    const Ray gap = screenPointToRay(cam, project(cam, {1.5f, 0, 1.5f}), kScreen);
    EXPECT_FALSE(physics->raycast(gap, miss)) << miss.gameObject->name();
  }
}

TEST_F(RaycastTest, LayerMaskAndSwitchedOffColliders) {
  const Ray down{{0, 10, 0}, {0, -1, 0}};
  RaycastHit hit;
  ASSERT_TRUE(physics->raycast(down, hit));
  EXPECT_EQ(hit.gameObject->name(), "Level5");
  EXPECT_FALSE(physics->raycast(down, hit, 1000.f, ~(1u << 5)));
  EXPECT_FALSE(physics->raycast(down, hit, 9.f));  // too short to reach it
  tiles[4]->getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(physics->raycast(down, hit));
  // A tile moved by a script is hit where it is now, without a step.
  tiles[0]->transform().setPosition({0, -1, 0});
  ASSERT_TRUE(physics->raycast(down, hit));
  EXPECT_EQ(hit.gameObject, tiles[0]);
}

TEST(CameraRay, TheCentreOfTheScreenLooksAlongTheCamera) {
  CameraView cam;
  cam.position = {1, 2, 3};
  cam.rotation = glm::angleAxis(glm::radians(90.f), kUp);  // facing +X
  const Ray r = screenPointToRay(cam, kScreen * 0.5f, kScreen);
  EXPECT_NEAR(r.direction.x, 1.f, 1e-5f);
  EXPECT_NEAR(glm::length(r.origin - cam.position), cam.nearClip, 1e-5f);
  // The top-left corner is up and to the left.
  const Ray c = screenPointToRay(cam, {0, 0}, kScreen);
  EXPECT_GT(c.direction.y, 0.f);
  EXPECT_GT(c.direction.z, 0.f);  // left of +X, seen from above, is +Z
}

}  // namespace
