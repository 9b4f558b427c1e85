// Screen points to world rays and back, for both projections.
#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/render/Camera.h"

using namespace rh;

namespace {

constexpr Vec2 kScreen{1280, 800};

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public ::testing::Test {
 protected:
  World world;
  Camera& cam = world.createObject("Camera").addComponent<Camera>();
};

TEST_F(CameraTest, ScreenAxesFollowTheWorldAxes) {
  cam.transform().setPosition({0, 1, 0});
  expectNear(cam.screenPointToRay(kScreen * 0.5f, kScreen).direction, kForward);
  // +X is on the right of the picture and +Y at its top (screen y grows down).
  const Vec3 p = cam.worldToScreenPoint({2, 2, 10}, kScreen);
  EXPECT_GT(p.x, 640);
  EXPECT_LT(p.y, 400);
  EXPECT_NEAR(p.z, 10, 1e-4f);
  // The top edge of the picture is half the field of view above the axis.
  const Vec3 up = cam.screenPointToRay({640, 0}, kScreen).direction;
  EXPECT_NEAR(glm::degrees(std::asin(up.y)), 30.f, 1e-3f);
}

TEST_F(CameraTest, RaysOfATurnedCameraRoundTrip) {
  cam.transform().setPosition({5, 3, -2});
  cam.transform().setEulerAngles({20, 90, 0});  // looking along +X, pitched down
  const Vec3 centre = cam.screenPointToRay(kScreen * 0.5f, kScreen).direction;
  expectNear(centre, cam.transform().forward());
  // The right edge of the view turns further right: towards -Z when facing +X.
  EXPECT_LT(cam.screenPointToRay({1279, 400}, kScreen).direction.z, -0.1f);
  for (Vec3 s : {Vec3(100, 700, 12), Vec3(1200, 50, 3), Vec3(640, 400, 50)}) {
    const Vec3 w = cam.screenToWorldPoint(s, kScreen);
    expectNear(cam.worldToScreenPoint(w, kScreen), s, 2e-2f);
  }
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndSpanTheSize) {
  cam.projection = Projection::Orthographic;
  cam.orthographicSize = 4;
  const Ray a = cam.screenPointToRay({0, 0}, kScreen), b = cam.screenPointToRay({1280, 800}, kScreen);
  expectNear(a.direction, kForward);
  expectNear(b.direction, kForward);
  EXPECT_NEAR(a.origin.y - b.origin.y, 8.f, 1e-4f);
  EXPECT_NEAR(b.origin.x - a.origin.x, 8.f * 1.6f, 1e-4f);
}

TEST_F(CameraTest, ViewportLimitsTheScreenArea) {
  cam.viewport = {0.5f, 0, 0.5f, 0.5f};  // bottom-right quarter
  const Rect r = cam.pixelRect(kScreen);
  EXPECT_FLOAT_EQ(r.x, 640);
  EXPECT_FLOAT_EQ(r.y, 400);
  expectNear(cam.screenPointToRay({960, 600}, kScreen).direction, kForward);
}

}  // namespace
