// Photo mode in a level built from its file, driven by taps on its buttons:
// opened from the pause pop-up it keeps the game frozen and hands the camera
// to the orbit round the train; one finger orbits, two fingers zoom within
// their limits, the side buttons take the fixed views, and DONE puts the
// follow camera and the pause pop-up back as they were.
#include "cameras/PhotoMode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "cameras/CameraSmoothFollowWithRotation.h"
#include "cameras/CameraTouchMovementControl.h"
#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "play/LevelScenes.h"
#include "support/LevelTestScene.h"
#include "support/TempDir.h"
#include "train/TrainMovementScript.h"

namespace {

// The step handed to every tick, so a test's seconds are simulated ones: 60 ticks to a second,
// however fast the machine runs.
constexpr float kFrame = 1.f / 60.f;

const char* kLine = R"({
  "_levelInfo": [{"_LevelNo": 9, "_LevelSec": 120, "_LevelStop": 1, "_LevelMinRewards": 100, "_LevelMaxRewards": 500}],
  "start": {"train": 115},
  "track": [{"straight": 2000}],
  "viewpoints": [{"position": [20, 8, 60], "lookAt": [0, 2, 110]}, {"position": [-20, 8, 160], "lookAt": [0, 2, 110]},
                 {"position": [5, 4, 30], "lookAt": [0, 2, 110]}],
  "scenery": {"trees": 0.1, "houses": 0, "fields": 0, "hills": 0, "poles": false},
  "stations": [{"name": "Test", "at": 110, "length": 170}]
})";

class PhotoModeTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so the world exists by the time the input system
  // is installed in it. Globals are reset before the scene loads, since they outlive a single
  // test.
  PhotoModeTest() : input(rh::InputSystem::install(world)) {
    testing_support::resetGlobals();
    input.setScreenSize(1280, 720);  // the orbit takes touches between x 320 and 960
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the scenes are registered from that folder.
    std::ofstream(dir.file("Line.json")) << kLine;
    registerLevelScenes(world, dir.path().string());
    EXPECT_TRUE(world.loadScene("Line"));
    run(1.5f);
    world.find("Accelerometer", true)->getComponent<rh::Slider>()->setValue(1);
    // Six seconds with the slider at full, so that a later check that the train stands still, or
    // drives on, has something to tell apart.
    run(6);
    camera = world.findWithTag("MainCamera");
  }
  void run(float seconds) {
    // Adding 0.5 rounds to the nearest tick. Without it a quotient just under a whole number would
    // lose one, and run(kFrame) might not tick at all.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) world.tick(kFrame);
  }
  // A finger down and up on the middle of a shown button, as a player taps it.
  void tap(const std::string& name) {
    // The assertions here leave only this helper, not the test that called it, so the caller
    // carries on after a failed tap.
    rh::GameObject* o = world.find(name);
    ASSERT_TRUE(o) << name << " is not shown";
    const auto rect = rh::UiSystem::install(world).shownRect(*o);
    ASSERT_TRUE(rect) << name << " is not shown";
    input.feedTouch(finger, rh::TouchAction::Down, rect->x + rect->width / 2, rect->y + rect->height / 2);
    // Down and Up share one id and come without a tick between them; the increment then gives the
    // next gesture a fresh finger.
    input.feedTouch(finger++, rh::TouchAction::Up, rect->x + rect->width / 2, rect->y + rect->height / 2);
    run(0.5f);
  }
  // The train coasts while the pause pop-up comes in; the game freezes after.
  void pause() {
    tap("PauseButton");
    run(1);
  }
  void pauseAndOpen() {
    pause();
    // Photo is a button of the pause pop-up, so the paused state is checked before the tap that
    // depends on it.
    ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause);
    tap("Photo");
    ASSERT_TRUE(photo() && photo()->isOpen());
  }
  // A canvas counts as shown only if it is enabled and its object is active along with its
  // parents. An absent object or one without a Canvas counts as hidden.
  bool shown(const char* canvas) const {
    const rh::GameObject* o = world.find(canvas, true);
    const auto* c = o ? o->getComponent<rh::Canvas>() : nullptr;
    return c && c->enabled() && o->activeInHierarchy();
  }
  PhotoMode* photo() { return PhotoMode::Instance(world); }
  rh::Vec3 engine() const { return TrainMovementScript::Instance()->EngineRigidBody()->transform().position(); }
  rh::Vec3 at(const char* point) const { return world.find(point, true)->transform().position(); }
  rh::Vec3 cameraAt() const { return camera->transform().position(); }
  float fieldOfView() const { return camera->getComponent<rh::Camera>()->fieldOfView; }
  // Degrees that wrap round, so the tests compare two yaws through std::remainder.
  float yaw() const { return camera->transform().eulerAngles().y; }
  // Two fingers from `gap` pixels apart to `to` pixels apart, about the screen's middle.
  void pinch(float gap, float to) {
    // Two ids are live at once. Even the widest gap used, 600, puts the fingers at x 340 and 940,
    // inside the band the orbit listens to.
    const int64_t a = finger++, b = finger++;
    input.feedTouch(a, rh::TouchAction::Down, 640 - gap / 2, 360);
    input.feedTouch(b, rh::TouchAction::Down, 640 + gap / 2, 360);
    // One tick on the starting gap, so the moves that follow are measured from it.
    run(kFrame);
    for (int i = 1; i <= 30; ++i) {
      const float g = gap + (to - gap) * static_cast<float>(i) / 30;
      input.feedTouch(a, rh::TouchAction::Move, 640 - g / 2, 360);
      input.feedTouch(b, rh::TouchAction::Move, 640 + g / 2, 360);
      run(kFrame);
    }
    input.feedTouch(a, rh::TouchAction::Up, 640 - to / 2, 360);
    input.feedTouch(b, rh::TouchAction::Up, 640 + to / 2, 360);
    run(1);
  }
  void drag(float fromX, float toX) {
    const int64_t f = finger++;
    input.feedTouch(f, rh::TouchAction::Down, fromX, 400);
    run(kFrame);
    // Twenty moves, one per tick: 500 to 800 goes in steps of 15 pixels. The second after the
    // finger lifts gives the camera time to settle.
    for (int i = 1; i <= 20; ++i) {
      input.feedTouch(f, rh::TouchAction::Move, fromX + (toX - fromX) * static_cast<float>(i) / 20, 400);
      run(kFrame);
    }
    input.feedTouch(f, rh::TouchAction::Up, toX, 400);
    run(1);
  }

  testing_support::TempDir dir;
  // Has to stay above input, which is bound to what is installed in it, and below dir, so that the
  // folder outlives the world.
  rh::World world;
  rh::Input& input;
  rh::GameObject* camera = nullptr;
  int64_t finger = 100;
};

TEST_F(PhotoModeTest, OpensFromThePausePopUpWithTheGameFrozenAndDonePutsEverythingBack) {
  ASSERT_TRUE(camera);
  // Not pauseAndOpen(), because the camera and train have to be recorded between the pause and the
  // opening of photo mode.
  pause();
  ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause);
  const rh::Vec3 cameraBefore = cameraAt();
  const rh::Quat turnBefore = camera->transform().rotation();
  const float fovBefore = fieldOfView();
  const rh::Vec3 trainBefore = engine();

  tap("Photo");
  ASSERT_TRUE(photo()->isOpen());
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause) << "photo mode keeps the game frozen";
  EXPECT_TRUE(shown("PhotoModeCanvas"));
  EXPECT_FALSE(shown("PausePopUp"));
  EXPECT_FALSE(shown("GamePlayUICanvas"));
  EXPECT_FALSE(camera->getComponent<CameraSmoothFollowWithRotation>()->enabled());
  run(3);
  EXPECT_LT(glm::distance(engine(), trainBefore), 0.01f) << "the train stands still behind the photo";
  EXPECT_NEAR(glm::distance(cameraAt(), at("PhotoOrbitCentre")), 16.f, 0.1f) << "the orbit stands round the train";

  tap("PhotoDone");
  EXPECT_FALSE(photo()->isOpen());
  EXPECT_FALSE(shown("PhotoModeCanvas"));
  EXPECT_TRUE(shown("PausePopUp")) << "DONE goes back to the pause pop-up";
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause);
  EXPECT_LT(glm::distance(cameraAt(), cameraBefore), 0.01f);
  // A quaternion and its negative are the same turn, hence the abs. A dot of 0.9999 allows about
  // 1.6 degrees of difference.
  EXPECT_GT(std::abs(glm::dot(camera->transform().rotation(), turnBefore)), 0.9999f);
  EXPECT_FLOAT_EQ(fieldOfView(), fovBefore);
  EXPECT_TRUE(camera->getComponent<CameraSmoothFollowWithRotation>()->enabled());
  EXPECT_FALSE(camera->getComponent<CameraTouchMovementControl>()->enabled());

  tap("Resume");
  run(2);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_GT(glm::distance(engine(), trainBefore), 5.f) << "the drive goes on after the photo";
}

TEST_F(PhotoModeTest, OneFingerOrbitsTheTrainAndTheSidesOfTheScreenAreLeftAlone) {
  pauseAndOpen();
  run(1);
  const float start = yaw();
  drag(500, 800);
  run(2);  // the orbit eases on to where the finger left it
  const float turned = yaw();
  // The remainder takes the short way round: from 350 to 10 degrees the difference is -340, which
  // becomes 20.
  EXPECT_GT(std::abs(std::remainder(turned - start, 360.f)), 20.f) << "a drag across the middle turns the orbit";
  EXPECT_NEAR(glm::distance(cameraAt(), at("PhotoOrbitCentre")), 16.f, 0.1f) << "at the orbit's radius";
  const rh::Vec3 looks = camera->transform().forward();
  const rh::Vec3 toCentre = glm::normalize(at("PhotoOrbitCentre") - cameraAt());
  EXPECT_GT(glm::dot(looks, toCentre), 0.999f) << "still looking at the train";
  // Starts and ends to the right of x 960, so the whole drag lies outside the orbit's band.
  drag(1000, 1260);  // the right quarter belongs to the buttons there
  run(2);
  EXPECT_NEAR(std::remainder(yaw() - turned, 360.f), 0.f, 0.01f);
}

TEST_F(PhotoModeTest, TwoFingersZoomWithinTheLimits) {
  pauseAndOpen();
  struct Case {
    const char* what;
    float from, to, fieldOfView;
  };
  // Apart narrows the view down to 25 degrees; together widens it up to 75.
  for (const Case c : {Case{"apart", 100, 600, 25}, Case{"together", 600, 20, 75}}) {
    SCOPED_TRACE(c.what);
    // Repeated pinches push past the limit, so the view must stop exactly on it. The second case
    // starts from the 25 degrees the first one left.
    for (int i = 0; i < 4; ++i) pinch(c.from, c.to);
    EXPECT_FLOAT_EQ(fieldOfView(), c.fieldOfView);
  }
}

TEST_F(PhotoModeTest, TheButtonsTakeTheFixedViewsAndFreeGoesBackToTheOrbit) {
  pauseAndOpen();
  struct Case {
    const char* button;
    const char* point;  // where the camera stands, or null for the orbit
  };
  // Side comes twice: the orbit is left again after Free, and the loop ends in a fixed view, which
  // the drag below needs.
  for (const Case c : {Case{"PhotoCab", "PhotoCabView"}, Case{"PhotoSide", "PhotoSideView"}, Case{"PhotoFree", nullptr},
                       Case{"PhotoSide", "PhotoSideView"}}) {
    SCOPED_TRACE(c.button);
    tap(c.button);
    run(1);
    EXPECT_FLOAT_EQ(fieldOfView(), 60.f);
    if (c.point) {
      EXPECT_LT(glm::distance(cameraAt(), at(c.point)), 0.01f);
      const rh::Quat view = world.find(c.point, true)->transform().rotation();
      EXPECT_GT(std::abs(glm::dot(camera->transform().rotation(), view)), 0.9999f);
    } else {
      EXPECT_NEAR(glm::distance(cameraAt(), at("PhotoOrbitCentre")), 16.f, 0.1f);
    }
  }
  const rh::Vec3 side = cameraAt();
  // The same drag that turns the orbit by more than 20 degrees in the one-finger test.
  drag(500, 800);
  EXPECT_LT(glm::distance(cameraAt(), side), 0.01f) << "a fixed view does not orbit";
}

}  // namespace
