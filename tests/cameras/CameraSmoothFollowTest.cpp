/*
 * Drives the level's follow camera through a miniature scene and checks its pose, its parameters
 * and the global game state and camera mode after chosen numbers of frames. The first frame resets
 * that global state and begins a fly-through of fixed viewpoints, which hands over to the door
 * view. Other tests skip the flight by forcing the GamePlay state, then choose a mode and have the
 * camera set its target and follow values from it. Each frame after that moves the camera, and
 * touches fed to the input beforehand turn or raise it.
 */
#include "cameras/CameraSmoothFollowWithRotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "play/GamePlayManager.h"
#include "train/TrainMovementScript.h"

namespace {

using rh::Vec3;

// Tolerance for positions and offsets that went through float arithmetic; values that are plainly
// assigned are compared exactly instead.
constexpr float kEps = 1e-3f;

float yawOf(const rh::Transform& t) { return t.eulerAngles().y; }
// Angles are compared through deltaAngle because a plain subtraction would report a large gap for
// two headings on either side of the 0/360 seam.
float yawGap(float a, float b) { return std::abs(rh::deltaAngle(a, b)); }

// A level in miniature: the director, a train carrying the view anchors, the
// fly-through viewpoints and the camera. Screen 1280 x 800: the touch
// rectangle is x 160..867, y 160..667 from the bottom.
class CameraScene {
 public:
  // The state and mode are globals shared by the tests in this program, so they are given known
  // values before the scene is built. The anchors get the exact names that the camera is later
  // expected to find.
  CameraScene() : input(rh::InputSystem::install(world)) {
    rh::Log::setEchoToStderr(false);
    input.setScreenSize(1280, 800);
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
    gm = &world.createObject("GamePlayManager").addComponent<GamePlayManager>();
    cockpit = &world.createObject("Cockpit");
    gm->Cockpit = cockpit;

    rh::GameObject& train = world.createObject("Train");
    train.transform().setPosition({0, 1, 0});
    train.transform().setEulerAngles({0, 30, 0});
    trainScript = &train.addComponent<TrainMovementScript>();
    // The five views parented to the train have local positions, so moving or turning the train
    // carries them along. The bridge view and the Pos viewpoints have no parent and stay put.
    anchor("DriverView", {0, 2.5f, 4}, &train);
    anchor("FreeHandDriverView", {0, 1, 0}, &train);
    anchor("FreeDoorView", {0, 1, 2}, &train);
    anchor("TrainFullView", {20, 10, 0}, &train);
    anchor("TrainFrontView", {0, 3, 12}, &train);
    anchor("BridgeView_1", {50, 20, 0}, nullptr).transform().setEulerAngles({0, 90, 0});
    anchor("Pos1", {100, 10, 0}, nullptr).transform().setEulerAngles({0, 45, 0});
    anchor("Pos2", {0, 10, 100}, nullptr).transform().setEulerAngles({10, 180, 0});
    anchor("Pos3", {-100, 10, 0}, nullptr).transform().setEulerAngles({0, 270, 0});

    rh::GameObject& camObject = world.createObject("Main Camera");
    camObject.setTag("MainCamera");
    renderCamera = &camObject.addComponent<rh::Camera>();
    cam = &camObject.addComponent<CameraSmoothFollowWithRotation>();
  }
  // Echoing is a process-wide setting that the constructor switched off, so it has to be switched
  // back on for whatever runs next.
  ~CameraScene() { rh::Log::setEchoToStderr(true); }

  // With a null parent the object is a root, and its local position is then also its world
  // position. The returned reference lets the caller set a rotation in the same statement.
  rh::GameObject& anchor(const std::string& name, Vec3 local, rh::GameObject* parent) {
    rh::GameObject& o = world.createObject(name, parent ? &parent->transform() : nullptr);
    o.transform().setLocalPosition(local);
    return o;
  }
  // The result of the search is dereferenced unchecked, so the name must belong to an object that
  // exists in the scene.
  rh::GameObject& node(const char* name) { return *world.find(name); }

  void frame(float dt = 1.f / 60) { world.tick(dt); }
  void frames(int n, float dt = 1.f / 60) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
  // Past the fly-through with the anchors found, then into a view.
  void playIn(e_CAMERA_MODE mode) {
    // This first frame runs the camera's start, which overwrites the state and the mode. Both must
    // therefore be set after it, or they would be lost. The 12 frames that follow last 0.2 s,
    // longer than the tenth of a second the camera waits before it looks up its anchors.
    // SetTargetForCameraToFollow comes last because it needs both the mode and the anchors.
    frame();
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    frames(12);
    GlobalVariables::mCameraMode = mode;
    cam->SetTargetForCameraToFollow();
  }
  // Touch positions from the bottom-left corner (the camera's frame).
  void finger(int64_t id, rh::TouchAction a, float x, float yUp) { input.feedTouch(id, a, x, 800 - yUp); }

  // Declared before the input reference because members are initialised in declaration order and
  // the input is installed into this world.
  rh::World world;
  rh::Input& input;
  GamePlayManager* gm = nullptr;
  rh::GameObject* cockpit = nullptr;
  TrainMovementScript* trainScript = nullptr;
  rh::Camera* renderCamera = nullptr;
  CameraSmoothFollowWithRotation* cam = nullptr;
};

// ---- set-up and fly-through -------------------------------------------------------

TEST(CameraSetUp, ResetsTheLevelAndFindsTheAnchorsATenthOfASecondLater) {
  CameraScene s;
  // A state left over from a lost level, to show that the start replaces it rather than keeping
  // it.
  GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
  s.frame(0.05f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::InitialView);
  EXPECT_FALSE(s.cam->_tDriverView);
  // The fly-through viewpoints are already collected in the first frame, while the view anchors
  // are still unset.
  EXPECT_EQ(s.cam->_arrInitialViewList.size(), 3u);

  for (int layer = 0; layer < rh::Camera::kLayerCount; ++layer)
    EXPECT_EQ(s.renderCamera->layerCullDistances[static_cast<size_t>(layer)], layer >= 8 && layer <= 11 ? 200.f : 0.f)
        << "layer " << layer;
  // The borders are fractions of the screen: 1280 / 3.1 is about 412.9, which puts the right
  // border near 867.1, and 800 / 6 is about 133.3, which puts the upper one near 666.7.
  EXPECT_NEAR(s.cam->XTouch, 160.f, kEps);
  EXPECT_NEAR(s.cam->WTouchArea, 1280.f - 1280.f / 3.1f, kEps);
  EXPECT_NEAR(s.cam->YTouch, 160.f, kEps);
  EXPECT_NEAR(s.cam->HTouchArea, 800.f - 800.f / 6.f, kEps);

  // The wait counts from the end of the first frame. After 0.08 s the anchor is still missing, and
  // 0.08 + 0.03 = 0.11 s is past the tenth. Had the first 0.05 s counted, the anchor would be
  // there already at 0.13 s.
  s.frame(0.08f);
  EXPECT_FALSE(s.cam->_tDriverView);
  s.frame(0.03f);
  EXPECT_EQ(s.cam->_tDriverView.get(), &s.node("DriverView"));
  EXPECT_EQ(s.cam->_tFreeHandView.get(), &s.node("FreeHandDriverView"));
  EXPECT_EQ(s.cam->_tFreeDoorView.get(), &s.node("FreeDoorView"));
  EXPECT_EQ(s.cam->_tBridgeView1.get(), &s.node("BridgeView_1"));
  EXPECT_EQ(s.cam->_tTrainFullView.get(), &s.node("TrainFullView"));
}

// Frames at which the viewpoint changes; each change starts the next
// viewpoint's time from zero, whatever the last frame overshot.
struct FlyThroughCase {
  // Frame length in seconds.
  float dt;
  std::vector<int> changes;  // frame numbers (1-based) ending Pos1, Pos2, Pos3
};

TEST(CameraFlyThrough, ShowsEachViewpointForOneOneAndAHalfSecondsThenTheDoorView) {
  // At 0.25 s a frame the viewpoints take 4, 4 and 6 frames, so they end at 4, 8 and 14. At 0.625
  // s they need 2, 2 and 3 frames, because 1.25 s and 1.875 s are the first sums to reach 1 s and
  // 1.5 s. Both lengths are exact in binary, so no rounding can shift a change by a frame.
  for (const FlyThroughCase& c : {FlyThroughCase{0.25f, {4, 8, 14}}, FlyThroughCase{0.625f, {2, 4, 7}}}) {
    SCOPED_TRACE(c.dt);
    CameraScene s;
    rh::LogCapture log;
    const char* names[] = {"Pos1", "Pos2", "Pos3"};
    // Index of the current viewpoint, used for both the names and the change frames. It reaches 3
    // in the loop's last round, so neither list is read past its end.
    int shown = 0;
    for (int f = 1; f <= c.changes.back(); ++f) {
      s.frame(c.dt);
      // Taken before the index moves on: in the frame that ends a viewpoint the camera still
      // stands there, and it jumps in the next one.
      const rh::Transform& view = s.node(names[shown]).transform();
      EXPECT_NEAR(glm::distance(s.cam->transform().position(), view.position()), 0.f, kEps) << "frame " << f;
      EXPECT_LT(yawGap(yawOf(s.cam->transform()), yawOf(view)), 0.01f) << "frame " << f;
      if (f == c.changes[static_cast<size_t>(shown)]) {
        ++shown;
        // Exactly zero, not the remainder: with 0.625 s frames the first viewpoint ends at 1.25 s
        // and the extra 0.25 s is dropped.
        EXPECT_EQ(s.cam->mf_TimerForCameraChange, 0.f);
        EXPECT_EQ(s.cam->_icurrentInitialCamera, shown);
      } else {
        EXPECT_GT(s.cam->mf_TimerForCameraChange, 0.f);
      }
      // The door message comes when the second viewpoint ends and must not be repeated during the
      // third.
      EXPECT_EQ(log.count("CloseDoor"), shown >= 2 ? 1u : 0u) << "frame " << f;
      if (shown < 3) {
        EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay) << "frame " << f;
      }
    }
    EXPECT_EQ(s.cam->mf_TargetTimerForCameraChange, 1.5f);
    EXPECT_TRUE(log.contains("DoorAfterInitialCameraPos"));
    // The end of the third viewpoint also starts the station phase and applies the door view's
    // target and offset, without a call from the test.
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::StartStation);
    EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::FreeDoorView);
    EXPECT_EQ(s.cam->target.get(), &s.node("FreeDoorView"));
    EXPECT_EQ(s.cam->rotationOffSet, Vec3(0, -310, 0));
  }
}

TEST(CameraFlyThrough, WaitsForTheTrainAndStopsWhenDrivingStarts) {
  {
    CameraScene s;
    // With no train in the scene the flight must not begin. The 120 frames last 2 s, twice the
    // time the first viewpoint would need.
    s.world.destroy(s.trainScript->gameObject());
    const Vec3 start = s.cam->transform().position();
    s.frames(120);
    EXPECT_EQ(s.cam->transform().position(), start);
    EXPECT_EQ(s.cam->_icurrentInitialCamera, 0);
  }
  CameraScene s;
  // 70 frames are about 1.17 s, past the first viewpoint's second but well short of the end of the
  // next one.
  s.frames(70);  // into Pos2
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  const Vec3 at = s.cam->transform().position();
  // More than 3 s, enough for the remaining viewpoints to pass if the flight were still running.
  s.frames(200);
  EXPECT_EQ(s.cam->_icurrentInitialCamera, 1);
  EXPECT_EQ(s.cam->transform().position(), at);
}

// ---- views --------------------------------------------------------------------------

struct ViewCase {
  // One row gives a mode and the values expected after it has been applied. A row that repeats the
  // set-up's numbers says that the mode leaves those fields alone.
  e_CAMERA_MODE mode;
  const char* target;
  float distance, height;
  Vec3 offset;
  float rotationDamping, heightDamping;
};

TEST(CameraViews, EachModeSetsItsTargetAndFollowParameters) {
  // Kept values come from the set-up below: distance 7, height 6, offset
  // (1, 2, 3), dampings 8 and 9.
  const ViewCase cases[] = {
      {e_CAMERA_MODE::FreeDoorView, "FreeDoorView", 10, 3.5f, {0, -310, 0}, 3, 2},
      {e_CAMERA_MODE::FreeHandView, "FreeHandDriverView", 10, 3.5f, {0, 10, 0}, 3, 2},
      {e_CAMERA_MODE::DriverView, "DriverView", 1, 0, {0, 0, 0}, 100, 100},
      {e_CAMERA_MODE::StationView, "Platform", 10, 5, {1, 2, 3}, 8, 9},
      {e_CAMERA_MODE::CrashView, "FreeHandDriverView", 15, 15, {0, 0, 0}, 1, 2},
      {e_CAMERA_MODE::TrainFullView, "TrainFullView", 7, 6, {0, 0, 0}, 8, 9},
      {e_CAMERA_MODE::FrontView, "TrainFrontView", 10, 5, {1, 2, 3}, 8, 9},
      {e_CAMERA_MODE::BridgeView_1, "Old", 7, 6, {1, 2, 3}, 8, 9},
      {e_CAMERA_MODE::LevelCompleteView, "Old", 7, 6, {1, 2, 3}, 8, 9},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(enumName(c.mode));
    CameraScene s;
    // StationView takes its target from the play manager instead of looking for a named anchor.
    s.gm->_currentTraget = &s.anchor("Platform", {30, 1, 30}, nullptr);
    rh::GameObject& old = s.anchor("Old", {0, 0, 0}, nullptr);
    // Run before the values below are planted, since it applies a mode itself and could overwrite
    // them.
    s.playIn(e_CAMERA_MODE::InitialView);
    // A target that no mode asks for by name, so finding it afterwards proves that the mode did
    // not touch the target.
    s.cam->target = &old;
    s.cam->distance = 7;
    s.cam->height = 6;
    s.cam->rotationOffSet = {1, 2, 3};
    s.cam->rotationDamping = 8;
    s.cam->heightDamping = 9;
    GlobalVariables::mCameraMode = c.mode;
    s.cam->SetTargetForCameraToFollow();
    // CrashView ends on the free-hand anchor here because this scene has no LevelFailedCameraView
    // object; the crash test below adds one and gets that instead.
    EXPECT_EQ(s.cam->target.get(), &s.node(c.target));
    EXPECT_EQ(s.cam->distance, c.distance);
    EXPECT_EQ(s.cam->height, c.height);
    EXPECT_EQ(s.cam->rotationOffSet, c.offset);
    EXPECT_EQ(s.cam->rotationDamping, c.rotationDamping);
    EXPECT_EQ(s.cam->heightDamping, c.heightDamping);
  }
}

TEST(CameraViews, FixedViewsCopyTheirTargetAndTheDriverViewJumpsAtOnce) {
  for (e_CAMERA_MODE mode : {e_CAMERA_MODE::DriverView, e_CAMERA_MODE::TrainFullView, e_CAMERA_MODE::FrontView,
                             e_CAMERA_MODE::StationView}) {
    SCOPED_TRACE(enumName(mode));
    CameraScene s;
    s.gm->_currentTraget = &s.anchor("Platform", {30, 1, 30}, nullptr);
    s.playIn(mode);
    // Applying the driver view puts the camera right on the anchor. The one-unit gap behind it
    // appears with the first follow step, checked further down.
    if (mode == e_CAMERA_MODE::DriverView) {  // before any frame
      EXPECT_NEAR(glm::distance(s.cam->transform().position(), s.cam->target->transform().position()), 0.f, kEps);
    }
    // Moved after the view was applied, so a pose copied just once at that moment would now be 5
    // units off for the anchors on the train. The platform does not ride along.
    s.node("Train").transform().translate({0, 0, 5});  // the train moves on
    s.frame();
    const rh::Transform& t = s.cam->target->transform();
    if (mode == e_CAMERA_MODE::DriverView) {
      // One unit behind the cab anchor, at its height, looking along it.
      EXPECT_NEAR(glm::distance(s.cam->transform().position(), t.position() - t.forward()), 0.f, kEps);
      EXPECT_LT(yawGap(yawOf(s.cam->transform()), yawOf(t)), 0.01f);
    } else {
      EXPECT_NEAR(glm::distance(s.cam->transform().position(), t.position()), 0.f, kEps);
      // A quaternion and its negative describe the same rotation, so the sign of the dot product
      // is dropped; 1 means equal orientation.
      EXPECT_GT(std::abs(glm::dot(s.cam->transform().rotation(), t.rotation())), 1.f - 1e-5f);
    }
  }
}

TEST(CameraViews, FollowStepDampsYawAndHeightAndLooksAtTheTarget) {
  CameraScene s;
  s.playIn(e_CAMERA_MODE::FreeHandView);
  // Ten seconds, long enough for the damped yaw and height to reach their goals within the
  // tolerances below.
  s.frames(600);  // settled
  const rh::Transform& t = s.node("FreeHandDriverView").transform();
  // The offset is subtracted from the target's yaw, so a positive offset swings the camera towards
  // smaller angles.
  const float wantedYaw = yawOf(t) - s.cam->rotationOffSet.y;  // 30 - 10
  EXPECT_LT(yawGap(yawOf(s.cam->transform()), wantedYaw), 0.05f);
  EXPECT_NEAR(s.cam->transform().position().y, t.position().y + 3.5f, 0.01f);
  const Vec3 flat = s.cam->transform().position() - t.position();
  // The distance is measured on the ground plane and leaves out the height. With 10 along the
  // ground and 3.5 up, the straight line to the target is about 10.6.
  EXPECT_NEAR(std::hypot(flat.x, flat.z), 10.f, 0.01f);
  EXPECT_NEAR(glm::dot(s.cam->transform().forward(), glm::normalize(-flat)), 1.f, 1e-4f);

  // A turn of the train is followed at the damping rate, not at once.
  s.node("Train").transform().setEulerAngles({0, 120, 0});
  // The wanted yaw goes from 20 to 110, and one step covers 0.3 of that, to about 47. The step is
  // a plain fraction: an exponential approach would cover about 23 degrees instead of 27 and fail
  // the tolerance.
  s.frame(0.1f);
  const float after = yawOf(s.cam->transform());
  EXPECT_NEAR(rh::deltaAngle(wantedYaw, after), 90.f * 0.3f, 0.1f);  // 3/s x 0.1 s of the 90 degrees
}

TEST(CameraViews, StaticViewsOnPlaceAndBridge) {
  CameraScene s;
  s.playIn(e_CAMERA_MODE::FreeHandView);
  rh::GameObject& spot = s.anchor("SpotCamera", {-40, 6, 10}, nullptr);
  s.gm->_currentTraget = &spot;
  rh::GameObject& engine = s.world.createObject("Engine", &s.node("Train").transform());
  // The on-place view looks at this body, so it is assigned before the view is chosen.
  s.trainScript->_EngineRigidBody = &engine.addComponent<rh::Rigidbody>();

  // Switched on first, so that finding it off afterwards shows that the static view hides it.
  s.cockpit->setActive(true);
  s.cam->SetCameraToStatic(e_CAMERA_MODE::OnPlaceView);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::OnPlaceView);
  EXPECT_FALSE(s.cockpit->activeSelf());
  EXPECT_NEAR(glm::distance(s.cam->transform().position(), spot.transform().position()), 0.f, kEps);
  EXPECT_EQ(s.cam->rotationDamping, 5.f);
  EXPECT_EQ(s.cam->heightDamping, 3.f);
  // The engine is a child of the train and moves with it. The camera has to stay on its spot and
  // merely turn after the engine.
  s.node("Train").transform().translate({0, 0, 8});
  s.frame();
  EXPECT_NEAR(glm::distance(s.cam->transform().position(), spot.transform().position()), 0.f, kEps);
  const Vec3 toEngine = glm::normalize(engine.transform().position() - spot.transform().position());
  EXPECT_NEAR(glm::dot(s.cam->transform().forward(), toEngine), 1.f, 1e-4f);

  s.cam->SetCameraToStatic(e_CAMERA_MODE::BridgeView_1);
  const rh::Transform& bridge = s.node("BridgeView_1").transform();
  EXPECT_EQ(s.cam->target.get(), &s.node("BridgeView_1"));
  // The arc cosine gives half the angle between the two rotations, which does no harm because just
  // the ratio of two such values is compared. Rounding can push the dot product slightly above 1,
  // where acos would return NaN, hence the min.
  const float before = std::acos(std::min(1.f, std::abs(glm::dot(s.cam->transform().rotation(), bridge.rotation()))));
  s.frame(0.1f);  // half way: 5/s x 0.1 s
  // The position is taken over in full at once; the rotation alone is eased.
  EXPECT_NEAR(glm::distance(s.cam->transform().position(), bridge.position()), 0.f, kEps);
  const float mid = std::acos(std::min(1.f, std::abs(glm::dot(s.cam->transform().rotation(), bridge.rotation()))));
  EXPECT_NEAR(mid, before * 0.5f, 0.01f);
  s.frames(120);
  EXPECT_GT(std::abs(glm::dot(s.cam->transform().rotation(), bridge.rotation())), 0.99999f);

  s.cam->SetCameraToStatic(e_CAMERA_MODE::StationView);  // any other mode: only the mode
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::StationView);
  EXPECT_EQ(s.cam->target.get(), &s.node("BridgeView_1"));
}

TEST(CameraViews, CrashViewCirclesTheCrashPointForAsLongAsItLasts) {
  CameraScene s;
  s.playIn(e_CAMERA_MODE::FreeHandView);
  // Added after the usual anchor search has run, so the crash view must look for it at the moment
  // it is applied.
  rh::GameObject& crash = s.anchor("LevelFailedCameraView", {5, 1, 40}, nullptr);
  GlobalVariables::mCameraMode = e_CAMERA_MODE::CrashView;
  s.cam->SetTargetForCameraToFollow();
  EXPECT_EQ(s.cam->target.get(), &crash);
  EXPECT_EQ(s.cam->_tLevelFailedView.get(), &crash);
  // Five seconds for the damped yaw and height to catch up, so that the laps below measure a
  // steady swing.
  s.frames(300);
  float lastYaw = yawOf(s.cam->transform());
  for (int lap = 0; lap < 4; ++lap) {
    s.frames(90);
    // The offset grows by a quarter of a degree per frame from zero: 390 frames give 97.5 in the
    // first round, and every further round adds 22.5.
    EXPECT_NEAR(s.cam->rotationOffSet.y, 0.25f * static_cast<float>(390 + 90 * lap), 1e-2f);
    const float yaw = yawOf(s.cam->transform());
    // A round turns the camera by about 22.5 degrees, so the bound of 10 leaves room for lag. The
    // sign is negative because the growing offset is subtracted from the yaw.
    EXPECT_LT(rh::deltaAngle(lastYaw, yaw), -10.f);  // keeps turning the same way
    lastYaw = yaw;
    const Vec3 flat = s.cam->transform().position() - crash.transform().position();
    EXPECT_NEAR(std::hypot(flat.x, flat.z), 15.f, 0.01f);
    EXPECT_NEAR(glm::dot(s.cam->transform().forward(), glm::normalize(-flat)), 1.f, 1e-4f);
  }
}

// ---- free-hand drag -------------------------------------------------------------------

TEST(CameraFreeHand, ADragThatStartsInsideTurnsTheCameraAndDecays) {
  CameraScene s;
  s.playIn(e_CAMERA_MODE::FreeHandView);
  s.frame();
  EXPECT_EQ(s.cam->rotationOffSet.y, 10.f);
  s.finger(1, rh::TouchAction::Down, 400, 400);
  // The frame of the touch down arms the drag without turning anything, as there is no movement to
  // measure yet.
  s.frame();
  EXPECT_TRUE(s.cam->isSingleTouch);
  EXPECT_EQ(s.cam->rotationOffSet.y, 10.f);
  s.finger(1, rh::TouchAction::Move, 1200, 400);  // 800 px, out of the rectangle: still dragging
  s.frame();
  // A tenth of the 800 pixels gives 80, and the 10 % decay is applied in the same frame before
  // use. The yaw offset therefore changes by 72, from 10 to -62.
  EXPECT_NEAR(s.cam->xOffset, 80.f * 0.9f, kEps);
  EXPECT_NEAR(s.cam->rotationOffSet.y, 10.f - 72.f, kEps);
  s.finger(1, rh::TouchAction::Up, 1200, 400);
  s.frame();
  EXPECT_FALSE(s.cam->isSingleTouch);
  // Lifted: the swing goes on, 10 % slower each frame.
  float offset = s.cam->rotationOffSet.y;
  float x = s.cam->xOffset;
  for (int i = 0; i < 5; ++i) {
    s.frame();
    EXPECT_NEAR(s.cam->xOffset, x * 0.9f, kEps);
    // The speed is reduced first and then subtracted, so the offset changes by the already slowed
    // value.
    EXPECT_NEAR(s.cam->rotationOffSet.y, offset - x * 0.9f, kEps);
    x = s.cam->xOffset;
    offset = s.cam->rotationOffSet.y;
  }
}

TEST(CameraFreeHand, IgnoresDragsStartedOutsideTwoFingersAndTunnels) {
  struct Case {
    const char* name;
    float x, y;  // where the finger goes down (from the bottom-left)
    bool second, tunnel;
  };
  const Case cases[] = {
      {"left of the rectangle", 100, 400, false, false},
      {"on its lower border", 400, 160, false, false},
      {"above it", 400, 700, false, false},
      {"two fingers", 400, 400, true, false},
      {"in a tunnel", 400, 400, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CameraScene s;
    s.playIn(e_CAMERA_MODE::FreeDoorView);
    s.gm->isTrainOnTunnel = c.tunnel;
    // Half a second to settle in the door view, whose offset of -310 and height of 3.5 are the
    // values that must survive the touch.
    s.frames(30);
    const Vec3 settled = s.cam->transform().position();
    s.finger(1, rh::TouchAction::Down, c.x, c.y);
    if (c.second) s.finger(2, rh::TouchAction::Down, 600, 400);
    s.frame();
    // A sideways and downward move, which would change both the offset and the height if it were
    // accepted. The finger that started above the rectangle ends inside it at (700, 400), so
    // entering later must not start a drag either.
    s.finger(1, rh::TouchAction::Move, c.x + 300, c.y - 300);
    s.frame();
    EXPECT_EQ(s.cam->rotationOffSet, Vec3(0, -310, 0));
    EXPECT_EQ(s.cam->height, 3.5f);
    EXPECT_FALSE(s.cam->isSingleTouch);
    // The follow step runs all the same.
    s.node("Train").transform().translate({0, 0, 20});
    s.frames(120);
    EXPECT_GT(glm::distance(s.cam->transform().position(), settled), 15.f);
  }
}

TEST(CameraFreeHand, VerticalDragsKeepTheHeightBetweenThreeAndAHalfAndTen) {
  CameraScene s;
  s.playIn(e_CAMERA_MODE::FreeHandView);
  s.finger(1, rh::TouchAction::Down, 400, 200);
  s.frame();
  float y = 200;
  for (int i = 0; i < 8; ++i) {  // swiping down raises the camera
    y -= 5;
    s.finger(1, rh::TouchAction::Move, 400, y);
    s.frame();
    EXPECT_LE(s.cam->height, 10.f);
  }
  s.finger(1, rh::TouchAction::Move, 400, 10);  // a long swipe, on past the rectangle
  s.frames(60);
  EXPECT_EQ(s.cam->height, 10.f);
  // The height limit is reached long before the camera itself gets there, because its position
  // follows that value with damping; these ten seconds let it arrive.
  s.frames(600);
  EXPECT_NEAR(s.cam->transform().position().y, s.node("FreeHandDriverView").transform().position().y + 10.f, 0.01f);
  s.finger(1, rh::TouchAction::Move, 400, 660);  // swiping up lowers it
  s.frames(60);
  EXPECT_EQ(s.cam->height, 3.5f);
}

// ---- driver drag ----------------------------------------------------------------------

TEST(CameraDriverView, TurnsUpToTwentyDegreesAndSpringsBack) {
  CameraScene s;
  s.playIn(e_CAMERA_MODE::DriverView);
  const rh::Transform& cab = s.node("DriverView").transform();
  s.frame();
  EXPECT_LT(yawGap(yawOf(s.cam->transform()), yawOf(cab)), 0.01f);

  s.finger(1, rh::TouchAction::Down, 500, 400);
  s.frame();
  struct Step {
    float x, y;
    float offset;  // rotationOffSet.y afterwards
  };
  // The offset depends on the distance from where the finger went down, x 500, at a tenth of a
  // degree per pixel, and not on the previous step: 400 gives -10 even after 867. An x of 867
  // still counts because the border lies near 867.1. The rows run on one touch, so an ignored row
  // keeps the offset of the row before it.
  const Step steps[] = {
      {650, 400, 15},   // 150 px: 15 degrees
      {867, 400, 20},   // 367 px: held at the limit
      {400, 400, -10},  // back past the start
      {200, 400, -20},  // -300 px: the limit the other way
      {1000, 400, -20}, // out of the rectangle: ignored
      {500, 100, -20},  // below it: ignored
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.x);
    s.finger(1, rh::TouchAction::Move, st.x, st.y);
    s.frame();
    EXPECT_NEAR(s.cam->rotationOffSet.y, st.offset, kEps);
    EXPECT_LE(std::abs(s.cam->rotationOffSet.y), s.cam->limitOnDirection);
    // The driver view's damping of 100 times a frame of 1/60 s is more than 1, so the yaw reaches
    // its goal within a single frame, with no lag to allow for.
    EXPECT_LT(yawGap(yawOf(s.cam->transform()), yawOf(cab) - st.offset), 0.01f);
  }
  s.finger(1, rh::TouchAction::Up, 500, 100);
  // The finger lifts outside the rectangle, and the offset must still return to zero within two
  // frames.
  s.frame();
  s.frame();
  EXPECT_EQ(s.cam->rotationOffSet, Vec3(0, 0, 0));
  EXPECT_LT(yawGap(yawOf(s.cam->transform()), yawOf(cab)), 0.01f);
}

}  // namespace
