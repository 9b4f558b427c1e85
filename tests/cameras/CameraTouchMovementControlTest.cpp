// The touch orbit camera: a drag turns it round its target and keeps it
// turning for a while, the pitch and the zoom stay in their limits, touches at
// the screen's sides are ignored, and the fixed views are taken as they are.
#include "cameras/CameraTouchMovementControl.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

namespace {

using rh::Vec3;

class OrbitTest : public ::testing::Test {
 protected:
  OrbitTest() : input(rh::InputSystem::install(world)) {
    input.setScreenSize(1280, 800);  // touches count between x 320 and 960
    centre = &world.createObject("Centre");
    centre->transform().setPosition({0, 2, 0});
    cab = &world.createObject("Cab");
    cab->transform().setPosition({0, 3, 5});
    side = &world.createObject("Side");
    side->transform().setPosition({9, 2, 14});
    side->transform().setEulerAngles({0, 200, 0});
    rh::GameObject& cam = world.createObject("Camera");
    cam.transform().setEulerAngles({30, 0, 0});
    camera = &cam.addComponent<rh::Camera>();
    orbit = &cam.addComponent<CameraTouchMovementControl>();
    orbit->_tFreeHandPos = centre;
    orbit->_tDriverView = centre;  // look at the middle: the angles below are the orbit's own
    orbit->_tStationView = side;
    world.tick(0.02f);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.tick(0.02f);
  }
  // One finger from `from` to `to` over `steps` frames, then lifted.
  void drag(rh::Vec2 from, rh::Vec2 to, int steps) {
    input.feedTouch(1, rh::TouchAction::Down, from.x, from.y);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
      const rh::Vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
      input.feedTouch(1, rh::TouchAction::Move, p.x, p.y);
      frames(1);
    }
    input.feedTouch(1, rh::TouchAction::Up, to.x, to.y);
    frames(1);
  }
  float yaw() const { return orbit->transform().eulerAngles().y; }
  float pitch() const {
    const float x = orbit->transform().eulerAngles().x;
    return x > 180 ? x - 360 : x;
  }

  rh::World world;
  rh::Input& input;
  rh::GameObject* centre = nullptr;
  rh::GameObject* cab = nullptr;
  rh::GameObject* side = nullptr;
  rh::Camera* camera = nullptr;
  CameraTouchMovementControl* orbit = nullptr;
};

TEST_F(OrbitTest, OrbitsItsTargetAtItsDistanceAndKeepsTurningAfterTheFingerLifts) {
  EXPECT_EQ(CameraTouchMovementControl::Instance, orbit);
  EXPECT_FLOAT_EQ(orbit->touchLeftLimit, 320);
  EXPECT_FLOAT_EQ(orbit->touchRightLimit, 960);
  EXPECT_NEAR(glm::length(orbit->transform().position() - centre->transform().position()), 10, 1e-3f);
  drag({500, 400}, {700, 400}, 4);
  const float afterDrag = yaw();
  EXPECT_GT(orbit->xOffset, 0);
  const float x0 = orbit->xOffset;
  frames(1);
  EXPECT_NEAR(orbit->xOffset, x0 * 0.95f, 1e-4f) << "slows by 5 % a frame";
  EXPECT_GT(rh::deltaAngle(afterDrag, yaw()), 0) << "still turning";
  frames(200);
  EXPECT_LT(std::abs(orbit->xOffset), 1e-3f);
  EXPECT_NEAR(glm::length(orbit->transform().position() - centre->transform().position()), 10, 1e-3f);
}

TEST_F(OrbitTest, PitchAndZoomStayInTheirLimits) {
  drag({600, 300}, {600, 780}, 3);  // hard down: the pitch falls towards its floor
  frames(60);
  EXPECT_GE(pitch(), 10 - 1e-2f);
  drag({600, 780}, {600, 0}, 3);
  frames(60);
  EXPECT_LE(pitch(), 80 + 1e-2f);
  // Two fingers moving apart widen nothing: they narrow the view to its minimum.
  input.feedTouch(1, rh::TouchAction::Down, 500, 400);
  input.feedTouch(2, rh::TouchAction::Down, 700, 400);
  frames(1);
  for (int i = 1; i <= 10; ++i) {
    input.feedTouch(1, rh::TouchAction::Move, 500.f - 20.f * i, 400);
    input.feedTouch(2, rh::TouchAction::Move, 700.f + 20.f * i, 400);
    frames(1);
  }
  frames(30);
  EXPECT_GE(camera->fieldOfView, 25 - 1e-3f);
  EXPECT_LT(camera->fieldOfView, 60) << "apart: zoomed in";
  for (int i = 1; i <= 30; ++i) {
    input.feedTouch(1, rh::TouchAction::Move, 300.f + 6.f * i, 400);
    input.feedTouch(2, rh::TouchAction::Move, 900.f - 6.f * i, 400);
    frames(1);
  }
  frames(30);
  EXPECT_LE(camera->fieldOfView, 75 + 1e-3f);
}

TEST_F(OrbitTest, TouchesAtTheSidesNeitherStartNorContinueADrag) {
  const float before = yaw();
  drag({100, 400}, {300, 400}, 4);  // all in the left quarter
  frames(5);
  EXPECT_NEAR(rh::deltaAngle(before, yaw()), 0, 1e-3f);
  input.feedTouch(1, rh::TouchAction::Down, 600, 400);
  frames(1);
  input.feedTouch(1, rh::TouchAction::Move, 1200, 400);  // out into the right quarter
  frames(1);
  EXPECT_FALSE(orbit->isSingleTouchEnabled);
}

TEST_F(OrbitTest, FixedViewsTakeTheirPointsPoseAndAFieldOfView60) {
  camera->fieldOfView = 40;
  orbit->eCAMERAMODE = CAMERA_MODE::StationView;
  orbit->OnChangeCameraButtonClick();
  frames(2);
  EXPECT_NEAR(glm::length(orbit->transform().position() - side->transform().position()), 0, 1e-4f);
  EXPECT_NEAR(rh::deltaAngle(orbit->transform().eulerAngles().y, 200), 0, 1e-2f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
  orbit->eCAMERAMODE = CAMERA_MODE::FreeHand;
  orbit->OnChangeCameraButtonClick();
  frames(1);
  EXPECT_NEAR(glm::length(orbit->transform().position() - centre->transform().position()), 10, 1e-3f);
}

TEST(OrbitClampAngle, WrapsOnceThenClamps) {
  EXPECT_FLOAT_EQ(CameraTouchMovementControl::ClampAngle(-370, -20, 20), -10);
  EXPECT_FLOAT_EQ(CameraTouchMovementControl::ClampAngle(400, 0, 90), 40);
  EXPECT_FLOAT_EQ(CameraTouchMovementControl::ClampAngle(100, 10, 80), 80);
}

}  // namespace
