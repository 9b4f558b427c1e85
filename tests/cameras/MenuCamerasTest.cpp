/*
 * Checks the two front-end cameras, each in a small scene of its own. The showcase camera shares
 * the level camera's driver view and drag, but it opens on an anchor assigned by the scene and
 * leaves the game state alone. The menu camera flies to the menu viewpoint, rests, then holds
 * whichever viewpoint was last requested. The tests advance the world in fixed steps, so elapsed
 * time is a count of ticks, and the scenes must be fully wired before the first one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cameras/CameraSmoothFollowWithRotation.h"
#include "cameras/MenuCameraSmoothFollow.h"
#include "cameras/MenuPageCamera.h"
#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenSystem.h"
#include "train/TrainMovementScript.h"

namespace {

using rh::Vec3;

constexpr float kEps = 1e-3f;

float yawGap(float a, float b) { return std::abs(rh::deltaAngle(a, b)); }
// The straight-line distance between positions; rotation has to be checked separately.
float distanceBetween(const rh::Transform& a, const rh::Transform& b) { return glm::length(a.position() - b.position()); }

// Ties the process-wide echo setting to a scope. As the first member of both scenes it is built
// before the world and destroyed after it, so set-up and teardown are silenced too.
struct QuietLog {
  QuietLog() { rh::Log::setEchoToStderr(false); }
  ~QuietLog() { rh::Log::setEchoToStderr(true); }
};

// ---- the showcase follow camera ---------------------------------------------------------------

// A front-end scene whose camera follows one anchor. A level's train script is
// there too, with the level's opening state, to show the camera pays neither
// any heed.
class ShowcaseScene {
 public:
  // Without an anchor the pointer stays null and the camera receives that null as its driver view.
  explicit ShowcaseScene(bool withAnchor) : input(rh::InputSystem::install(world)) {
    input.setScreenSize(1280, 800);
    world.createObject("Train").addComponent<TrainMovementScript>();
    world.createObject("Pos1").transform().setPosition({100, 10, 0});
    if (withAnchor) {
      anchor = &world.createObject("PlatformView");
      anchor->transform().setPosition({6, 3, 20});
      anchor->transform().setEulerAngles({0, 250, 0});
    }
    rh::GameObject& o = world.createObject("Camera");
    o.transform().setPosition({1, 2, 3});
    renderCamera = &o.addComponent<rh::Camera>();
    cam = &o.addComponent<MenuCameraSmoothFollow>();
    cam->_tDriverView = anchor;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.tick(1.f / 60);
  }
  void finger(rh::TouchAction a, float x, float yUp) { input.feedTouch(1, a, x, 800 - yUp); }

  QuietLog quiet;
  rh::World world;
  rh::Input& input;
  rh::GameObject* anchor = nullptr;
  rh::Camera* renderCamera = nullptr;
  MenuCameraSmoothFollow* cam = nullptr;
};

TEST(MenuCameraSmoothFollow, OpensInTheDriverViewOnItsAnchorAndTurnsWithAFingerInAnyState) {
  // The state must survive the camera's start, while the mode is set to something else so that the
  // switch to DriverView is visible.
  GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
  GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
  ShowcaseScene s(true);
  s.frames(1);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::DriverView);
  // Empty although the scene contains a Pos1 object, so the fly-through viewpoints are not
  // collected here.
  EXPECT_TRUE(s.cam->_arrInitialViewList.empty());
  EXPECT_EQ(s.renderCamera->layerCullDistances[9], 200.f);
  EXPECT_EQ(s.cam->target.get(), s.anchor);
  // One unit behind the anchor, looking along it.
  EXPECT_NEAR(distanceBetween(s.cam->transform(), s.anchor->transform()), 1.f, kEps);
  EXPECT_LT(yawGap(s.cam->transform().eulerAngles().y, 250), 0.01f);
  // The level's camera is not this one.
  EXPECT_EQ(CameraSmoothFollowWithRotation::Instance(), nullptr);
  EXPECT_EQ(MenuCameraSmoothFollow::Instance(), s.cam);

  // About 0.17 s, beyond the tenth of a second after which the level camera looks up its anchors
  // by name. The assigned anchor must not be replaced or cleared then.
  s.frames(10);
  EXPECT_EQ(s.cam->_tDriverView.get(), s.anchor);

  s.finger(rh::TouchAction::Down, 500, 400);
  s.frames(1);
  s.finger(rh::TouchAction::Move, 850, 400);
  s.frames(1);
  // The 350 pixels would give 35 degrees at a tenth of a degree per pixel and are held at 20.
  // Subtracted from the anchor's 250, that leaves the yaw of 230 checked next.
  EXPECT_NEAR(s.cam->rotationOffSet.y, 20.f, kEps);
  EXPECT_LT(yawGap(s.cam->transform().eulerAngles().y, 230), 0.01f);
  s.finger(rh::TouchAction::Up, 850, 400);
  s.frames(2);
  EXPECT_EQ(s.cam->rotationOffSet, Vec3(0, 0, 0));
  EXPECT_LT(yawGap(s.cam->transform().eulerAngles().y, 250), 0.01f);
}

TEST(MenuCameraSmoothFollow, WithoutAnAnchorStaysWhereTheScenePutIt) {
  ShowcaseScene s(false);
  s.frames(1);
  s.finger(rh::TouchAction::Down, 500, 400);
  s.frames(1);
  s.finger(rh::TouchAction::Move, 850, 400);
  s.frames(10);
  // Neither the start nor the drag may invent a target, and with none the follow step must leave
  // the position untouched, which is why it is compared exactly.
  EXPECT_FALSE(s.cam->target);
  EXPECT_FALSE(s.cam->_tDriverView);
  EXPECT_EQ(s.cam->transform().position(), Vec3(1, 2, 3));
}

// ---- the menu camera's opening flight and its viewpoints ---------------------------------------

class MenuScene {
 public:
  // The tween system is installed before anything ticks. The mover starts disabled, so its later
  // switching on can be seen, and the camera starts far from both viewpoints, so the flight has a
  // distance to cover.
  MenuScene() {
    rh::TweenSystem::install(world);
    logId = rh::Log::addListener([this](const rh::LogLine& l) { log.push_back(l.text); });
    menuPoint = &world.createObject("MenuViewpoint");
    menuPoint->transform().setPosition({9, 3, 14});
    menuPoint->transform().setEulerAngles({5, 200, 0});
    settingsPoint = &world.createObject("SettingsViewpoint");
    settingsPoint->transform().setPosition({12, 5, -6});
    settingsPoint->transform().setEulerAngles({10, 150, 0});
    mover = &world.createObject("ShowcaseTrain").addComponent<rh::Camera>();  // any component stands in for the mover
    mover->setEnabled(false);
    rh::GameObject& o = world.createObject("MenuCamera");
    o.transform().setPosition({40, 60, -80});
    o.addComponent<rh::Camera>();
    cam = &o.addComponent<MenuPageCamera>();
    cam->_MenuposTransform = menuPoint;
    cam->_SettingsTransform = settingsPoint;
    cam->_scr = mover;
  }
  // The listener captures this object, so it has to be removed before the log it writes to is
  // destroyed.
  ~MenuScene() { rh::Log::removeListener(logId); }
  void seconds(float t) {
    // Rounded rather than truncated, since a product such as 0.3 times 50 may come out just under
    // a whole number and lose a tick. A call with 0.02 is exactly one tick.
    for (int i = 0; i < static_cast<int>(std::lround(t * 50)); ++i) world.tick(0.02f);
  }
  bool logged(const std::string& line) const {
    for (const std::string& l : log)
      if (l == line) return true;
    return false;
  }

  QuietLog quiet;
  rh::World world;
  std::vector<std::string> log;
  uint64_t logId = 0;
  rh::GameObject* menuPoint = nullptr;
  rh::GameObject* settingsPoint = nullptr;
  rh::Camera* mover = nullptr;
  MenuPageCamera* cam = nullptr;
};

TEST(MenuPageCamera, FliesInForThreeSecondsRestsHalfASecondThenHoldsThePageViewpoint) {
  MenuScene s;
  // Halfway through the flight the camera must still be clearly short of the viewpoint; the next
  // 1.6 s bring the total to 3.1 s, just past the landing.
  s.seconds(1.5f);
  EXPECT_GT(distanceBetween(s.cam->transform(), s.menuPoint->transform()), 1.f);
  s.seconds(1.6f);
  EXPECT_LT(distanceBetween(s.cam->transform(), s.menuPoint->transform()), kEps);
  // Asked during the flight, the settings view waits for the hold.
  s.cam->ChangeCamera(1);
  // At 3.3 s the rest is still on, so the pending request shows no effect. The 0.3 s further down
  // lead to 3.6 s, past the end of the rest at 3.5 s, and the hold then begins directly at the
  // settings viewpoint.
  s.seconds(0.2f);
  EXPECT_FALSE(s.cam->isStartMovement);
  EXPECT_FALSE(s.mover->enabled());
  EXPECT_LT(distanceBetween(s.cam->transform(), s.menuPoint->transform()), kEps);
  s.seconds(0.3f);
  EXPECT_TRUE(s.cam->isStartMovement);
  EXPECT_TRUE(s.mover->enabled());
  EXPECT_TRUE(s.logged("setToMenuPage"));
  EXPECT_LT(distanceBetween(s.cam->transform(), s.settingsPoint->transform()), kEps);

  struct Cut {
    int id;
    // The viewpoint the camera must stand on one tick after the request.
    rh::GameObject* held;
  };
  // The ids 0 and 2 both lead to the menu viewpoint. The row with -1 follows the settings row and
  // expects the camera to be there still, so the order of the rows matters.
  for (const Cut& c : {Cut{0, s.menuPoint}, Cut{2, s.menuPoint}, Cut{1, s.settingsPoint}, Cut{-1, s.settingsPoint}}) {
    SCOPED_TRACE(c.id);
    s.cam->ChangeCamera(c.id);
    // A single tick has to be enough: once the hold has begun, changing the viewpoint is a cut and
    // not another flight.
    s.seconds(0.02f);
    EXPECT_LT(distanceBetween(s.cam->transform(), c.held->transform()), kEps);
    EXPECT_LT(yawGap(s.cam->transform().eulerAngles().y, c.held->transform().eulerAngles().y), 0.01f);
  }
}

}  // namespace
