/*
 * Drives the level camera in two phases: a timed run through fixed viewpoints, then a per-frame
 * follow of the current target. onStart() resets the shared state, lists the viewpoints and has
 * the anchors looked up shortly afterwards. SetTargetForCameraToFollow() and SetCameraToStatic()
 * choose the target and parameters for a mode; followStep() then tracks the finger, turns it into
 * a yaw offset and height, and places the camera from them. The mode and game state live in
 * GlobalVariables, so the mode must be written before SetTargetForCameraToFollow() is called.
 * Without a target the follow leaves the camera where it is.
 */
#include "cameras/CameraSmoothFollowWithRotation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "play/GamePlayManager.h"
#include "train/TrainMovementScript.h"

namespace {

// The scene node behind whatever kind of reference a manager keeps.
rh::GameObject* nodeOf(const rh::ObjectRef& r) { return r.get(); }
// An empty component reference gives a null node, so callers need to test the node alone.
template <class C>
rh::GameObject* nodeOf(const rh::Ref<C>& r) {
  C* c = r.get();
  return c ? &c->gameObject() : nullptr;
}

// The clamp matters on long frames: damping times frame time can pass 1, and the value then lands
// on b instead of overshooting it.
float lerpClamped(float a, float b, float t) { return a + (b - a) * rh::clamp01(t); }
float lerpAngle(float a, float b, float t) { return a + rh::deltaAngle(a, b) * rh::clamp01(t); }

const rh::Input* inputOf(const rh::World& w) { return rh::InputSystem::of(w); }

// A touch in the camera's screen frame: pixels from the bottom-left corner,
// +y up, the frame the interface is laid out in.
rh::Vec3 screenPoint(const rh::Input& in, const rh::Touch& t) {
  // On a screen 800 pixels high, a touch 100 pixels from the top becomes y = 700.
  return {t.position.x, in.screenSize().y - t.position.y, 0};
}

}  // namespace

CameraSmoothFollowWithRotation* CameraSmoothFollowWithRotation::Instance() {
  CameraSmoothFollowWithRotation* c = rh::InstanceOf<CameraSmoothFollowWithRotation>::get();
  // The exact type test turns a derived instance into null, where a plain base pointer would
  // accept it. Callers must handle null.
  return c && typeid(*c) == typeid(CameraSmoothFollowWithRotation) ? c : nullptr;
}

void CameraSmoothFollowWithRotation::registerMethods(rh::Methods<CameraSmoothFollowWithRotation>& m) {
  m.add("FindObjectsAtStartForPsotions", &CameraSmoothFollowWithRotation::FindObjectsAtStartForPsotions)
      .add("SetTargetForCameraToFollow", &CameraSmoothFollowWithRotation::SetTargetForCameraToFollow)
      .add("OnStartResetCameraValues", &CameraSmoothFollowWithRotation::OnStartResetCameraValues)
      .add("SetLayerClippingDistanceOnStart", &CameraSmoothFollowWithRotation::SetLayerClippingDistanceOnStart);
}

void CameraSmoothFollowWithRotation::onCloned(const rh::CloneMap& map) {
  // The loop holds pointers to the members, so the mapped references are written back into this
  // object. A new reference field has to be added here too.
  for (rh::ObjectRef* r : {&target, &_tDriverView, &_tFreeHandView, &_tFreeDoorView, &_tBridgeView1,
                           &_tTrainFullView, &_tLevelFailedView, &_tLevelCompleteView})
    *r = map.map(*r);
  for (auto& r : _arrInitialViewList) r = map.map(r);
}

// ---- set-up ---------------------------------------------------------------------

void CameraSmoothFollowWithRotation::onStart() {
  // Must come before the viewpoints are listed, because the reset empties that list.
  OnStartResetCameraValues();
  SetLayerClippingDistanceOnStart();
  computeTouchRect();
  GlobalVariables::mCameraMode = e_CAMERA_MODE::InitialView;
  // Called by name, so the string must match the one in registerMethods(). The anchor fields are
  // filled 0.1 seconds after the start, well before the default fly-through ends and needs
  // _tFreeDoorView.
  invoke("FindObjectsAtStartForPsotions", 0.1f);
  SetTargetForCameraToFollow();
}

void CameraSmoothFollowWithRotation::OnStartResetCameraValues() {
  GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
  mf_TimerForCameraChange = 0;
  _icurrentInitialCamera = 0;
  _arrInitialViewList.clear();
}

// Also rebuilds the viewpoint list, clearing it first so that a repeated call does not double the
// slots. Slot 0 holds "Pos1".
void CameraSmoothFollowWithRotation::SetLayerClippingDistanceOnStart() {
  _arrInitialViewList.clear();
  for (int i = 1; i <= totalInitalViews; ++i) {
    const std::string name = "Pos" + std::to_string(i);
    rh::GameObject* o = world().find(name);
    // A missing viewpoint keeps its slot, so the others keep their timing.
    if (!o) rh::Log::warning("CameraSmoothFollowWithRotation: no fly-through viewpoint '" + name + "' in the scene");
    _arrInitialViewList.emplace_back(o);
  }
  applyLayerCullDistances();
}

void CameraSmoothFollowWithRotation::applyLayerCullDistances() {
  if (auto* cam = getComponent<rh::Camera>()) {
    // Zeroing the whole array first leaves layers 8 to 11 as the only ones with a distance of
    // their own.
    cam->layerCullDistances.fill(0.f);
    for (int layer = 8; layer <= 11; ++layer)
      cam->layerCullDistances[static_cast<size_t>(layer)] = kSmallSceneryCullDistance;
  }
}

void CameraSmoothFollowWithRotation::computeTouchRect() {
  const rh::Input* in = inputOf(world());
  // Without an input system a 1280 by 800 screen is assumed. That gives x from 160 to about 867
  // and y from 160 to about 667: WTouchArea and HTouchArea are the right and top edges, not sizes.
  const rh::Vec2 screen = in ? in->screenSize() : rh::Vec2{1280, 800};
  XTouch = screen.x * 0.125f;
  WTouchArea = screen.x - screen.x / 3.1f;
  YTouch = screen.y / 5.f;
  HTouchArea = screen.y - screen.y / 6.f;
}

rh::ObjectRef CameraSmoothFollowWithRotation::findAnchor(const char* name) const { return world().find(name); }

void CameraSmoothFollowWithRotation::FindObjectsAtStartForPsotions() {
  _tDriverView = findAnchor("DriverView");
  _tFreeHandView = findAnchor("FreeHandDriverView");
  _tFreeDoorView = findAnchor("FreeDoorView");
  _tBridgeView1 = findAnchor("BridgeView_1");
  _tTrainFullView = findAnchor("TrainFullView");
}

// ---- views ------------------------------------------------------------------------

void CameraSmoothFollowWithRotation::jumpToTarget() {
  // Takes over position and rotation at once, with no damping.
  if (rh::GameObject* t = target.get()) transform().setPositionAndRotation(t->transform().position(), t->transform().rotation());
}

// Cases that set only some of the parameters inherit the rest from the view before, so the order
// of views can matter when a case is changed.
void CameraSmoothFollowWithRotation::SetTargetForCameraToFollow() {
  GamePlayManager* gm = GamePlayManager::Instance();
  switch (GlobalVariables::mCameraMode) {
    case e_CAMERA_MODE::FreeDoorView:
      target = _tFreeDoorView;
      distance = 10;
      height = 3.5f;
      // The offset is subtracted from the target's yaw: a target at 0 degrees gives a wanted yaw
      // of 310, the same heading as -50.
      rotationOffSet = {0, -310, 0};
      rotationDamping = 3;
      heightDamping = 2;
      break;
    case e_CAMERA_MODE::FreeHandView:
      target = _tFreeHandView;
      distance = 10;
      height = 3.5f;
      rotationOffSet = {0, 10, 0};
      rotationDamping = 3;
      heightDamping = 2;
      break;
    case e_CAMERA_MODE::DriverView:
      target = _tDriverView;
      distance = 1;
      height = 0;
      rotationOffSet = {0, 0, 0};
      // At 100 the damping step reaches 1 for frames of 0.01 seconds or longer, so the camera then
      // sits rigidly behind the anchor. The jump below spares the first frame a swing from the old
      // view.
      rotationDamping = 100;
      heightDamping = 100;
      jumpToTarget();
      break;
    case e_CAMERA_MODE::StationView:
      // With no director the target becomes empty and followStep() does nothing until another view
      // is set. The distance and height set here are not used by this view, which copies the
      // target's pose.
      target = gm ? nodeOf(gm->_currentTraget) : nullptr;
      distance = 10;
      height = 5;
      break;
    case e_CAMERA_MODE::CrashView:
      // Looked up when the view is taken, not with the other anchors at the start; the free-hand
      // anchor stands in when the scene has no such node.
      if (rh::GameObject* crash = world().find("LevelFailedCameraView")) {
        _tLevelFailedView = crash;
        target = crash;
      } else {
        target = _tFreeHandView;
      }
      distance = 15;
      height = 15;
      rotationOffSet = {0, 0, 0};
      rotationDamping = 1;
      heightDamping = 2;
      break;
    case e_CAMERA_MODE::TrainFullView:
      target = _tTrainFullView;
      rotationOffSet = {0, 0, 0};
      break;
    case e_CAMERA_MODE::FrontView:
      target = findAnchor("TrainFrontView");
      distance = 10;
      height = 5;
      break;
    // These modes keep the previous target and parameters. The bridge and on-place views get
    // theirs from SetCameraToStatic().
    case e_CAMERA_MODE::InitialView:
    case e_CAMERA_MODE::LevelCompleteView:
    case e_CAMERA_MODE::BridgeView_1:
    case e_CAMERA_MODE::OnPlaceView:
      break;
  }
}

void CameraSmoothFollowWithRotation::SetCameraToStatic(e_CAMERA_MODE mode) {
  // Written first because the driver case hands over to SetTargetForCameraToFollow(), which reads
  // it.
  GlobalVariables::mCameraMode = mode;
  switch (mode) {
    case e_CAMERA_MODE::DriverView:
      SetTargetForCameraToFollow();
      break;
    case e_CAMERA_MODE::OnPlaceView: {
      GamePlayManager* gm = GamePlayManager::Instance();
      if (gm && hidesCabOnPlace_)
        if (rh::GameObject* cockpit = nodeOf(gm->Cockpit)) cockpit->setActive(false);
      rotationOffSet = {0, 0, 0};
      target = gm ? nodeOf(gm->_currentTraget) : nullptr;
      // The position is taken once, here; from then on followStep() only turns the camera towards
      // the engine.
      jumpToTarget();
      rotationDamping = 5;
      heightDamping = 3;
      break;
    }
    case e_CAMERA_MODE::BridgeView_1:
      rotationOffSet = {0, 0, 0};
      // No jump here: followStep() copies the position on its next run and eases the rotation.
      target = _tBridgeView1;
      rotationDamping = 5;
      heightDamping = 3;
      break;
    default:
      break;
  }
}

// ---- per frame ------------------------------------------------------------------------

void CameraSmoothFollowWithRotation::onLateUpdate() {
  const float dt = world().time().deltaTime;
  // The fly-through needs a train as well as the InitialDelay state. Nothing in this class ends
  // that state, so the follow begins when other code changes it.
  if (TrainMovementScript::Instance() && GlobalVariables::mGameState == eGAME_STATE::InitialDelay) {
    flyThroughStep(dt);
    return;
  }
  followStep();
}

void CameraSmoothFollowWithRotation::followStep() {
  const float dt = world().time().deltaTime;
  rh::GameObject* t = target.get();
  if (!t) return;
  // Runs before the switch so that the driver view works with this frame's finger, not the last
  // one's.
  CheckForTouch();
  switch (GlobalVariables::mCameraMode) {
    case e_CAMERA_MODE::FreeDoorView:
    case e_CAMERA_MODE::FreeHandView:
      OnFreeHandModeTouch();
      UpdateCameraPositionOnLateUpdateForDriverView();
      break;
    // Releasing the finger clears _bIsTouch, so it is the zeroing in the else branch that brings
    // the view back to straight ahead.
    case e_CAMERA_MODE::DriverView:
      if (_bIsTouch)
        OnDriverModeTouch(_touchPhaseInScreen, _touchPosInScreen);
      else
        rotationOffSet = {0, 0, 0};
      UpdateCameraPositionOnLateUpdateForDriverView();
      break;
    case e_CAMERA_MODE::StationView:
    case e_CAMERA_MODE::TrainFullView:
    case e_CAMERA_MODE::FrontView:
      jumpToTarget();
      break;
    // At 60 frames a second, 0.25 degrees a frame makes 15 degrees a second, a full circle in 24
    // seconds.
    case e_CAMERA_MODE::CrashView:
      // Per frame, not per second: the circling speed follows the frame rate.
      rotationOffSet.y += 0.25f;
      UpdateCameraPositionOnLateUpdateForDriverView();
      break;
    case e_CAMERA_MODE::BridgeView_1: {
      const rh::Quat to = t->transform().rotation();
      const rh::Quat from = transform().rotation();
      // Position is exact while rotation lags: with damping 5 and a 1/60 second frame, about 8
      // percent of the remaining turn is made.
      transform().setPositionAndRotation(t->transform().position(),
                                         glm::slerp(from, to, rh::clamp01(rotationDamping * dt)));
      break;
    }
    case e_CAMERA_MODE::OnPlaceView:
      if (TrainMovementScript* train = TrainMovementScript::Instance())
        if (rh::GameObject* engine = nodeOf(train->_EngineRigidBody)) transform().lookAt(engine->transform().position());
      break;
    default:
      break;
  }
}

// With three viewpoints and a time of 1 second, the first two show for 1 second each and the last
// for 1.5, so the run ends after about 3.5 seconds. An empty list ends after the first interval.
void CameraSmoothFollowWithRotation::flyThroughStep(float dt) {
  mf_TimerForCameraChange += dt;
  const int count = static_cast<int>(_arrInitialViewList.size());
  if (_icurrentInitialCamera >= 0 && _icurrentInitialCamera < count)
    if (rh::GameObject* view = _arrInitialViewList[static_cast<size_t>(_icurrentInitialCamera)].get())
      transform().setPositionAndRotation(view->transform().position(), view->transform().rotation());
  if (mf_TimerForCameraChange < mf_TargetTimerForCameraChange) return;
  // The overshoot is dropped: each viewpoint gets its full time.
  mf_TimerForCameraChange = 0;
  ++_icurrentInitialCamera;
  if (_icurrentInitialCamera == count - 1) {
    mf_TargetTimerForCameraChange *= 1.5f;
    rh::Log::info("CloseDoor");
  }
  if (_icurrentInitialCamera > count - 1) {
    if (GamePlayManager* gm = GamePlayManager::Instance()) gm->DoorAfterInitialCameraPos();
    // Set after the director's call, so this mode wins over one that call may have chosen, and
    // before the next line, which reads it.
    GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeDoorView;
    SetTargetForCameraToFollow();
  }
}

// Follows the first touch only. A drag must open with Began; after that a resting finger is
// reported as Moved too, so the driver view keeps its offset while the finger is still.
void CameraSmoothFollowWithRotation::CheckForTouch() {
  const rh::Input* in = inputOf(world());
  if (!in || in->touchCount() == 0) return;
  const rh::Touch& t = *in->touch(0);
  const rh::Vec3 pos = screenPoint(*in, t);
  if (t.phase == rh::TouchPhase::Began && !_bIsTouch) {
    _bIsTouch = true;
    _touchPhaseInScreen = rh::TouchPhase::Began;
    _touchPosInScreen = pos;
  } else if (_bIsTouch && (t.phase == rh::TouchPhase::Moved || t.phase == rh::TouchPhase::Stationary)) {
    _touchPhaseInScreen = rh::TouchPhase::Moved;
    _touchPosInScreen = pos;
  } else if (_bIsTouch && (t.phase == rh::TouchPhase::Ended || t.phase == rh::TouchPhase::Canceled)) {
    _bIsTouch = false;
    _touchPhaseInScreen = rh::TouchPhase::Ended;
    _touchPosInScreen = pos;
  }
}

bool CameraSmoothFollowWithRotation::insideTouchRectStrict(const rh::Vec3& p) const {
  return p.x > XTouch && p.x < WTouchArea && p.y > YTouch && p.y < HTouchArea;
}

bool CameraSmoothFollowWithRotation::insideTouchRectInclusive(const rh::Vec3& p) const {
  return p.x >= XTouch && p.x <= WTouchArea && p.y >= YTouch && p.y <= HTouchArea;
}

void CameraSmoothFollowWithRotation::OnFreeHandModeTouch() {
  if (GamePlayManager* gm = GamePlayManager::Instance())
    if (gm->isTrainOnTunnel) return;
  const rh::Input* in = inputOf(world());
  const int count = in ? in->touchCount() : 0;
  if (count == 1) {
    const rh::Touch& t = *in->touch(0);
    const rh::Vec3 pos = screenPoint(*in, t);
    // Measures from the previous point, not from the start of the drag. A finger that rests leaves
    // the old offsets alone, and they fade out below.
    auto measure = [&] {
      xDiff = pos.x - mv_InitialPos.x;
      yDiff = pos.y - mv_InitialPos.y;
      mv_InitialPos = pos;
      if (std::abs(xDiff) > 0.001f) xOffset = xDiff * mf_FreeHandResponse;
      if (std::abs(yDiff) > 0.001f) yOffset = yDiff * mf_FreeHandResponse;
    };
    if (t.phase == rh::TouchPhase::Began && insideTouchRectStrict(pos)) {
      mv_InitialPos = pos;
      isSingleTouch = true;
      measure();
    } else if (t.phase == rh::TouchPhase::Ended || t.phase == rh::TouchPhase::Canceled) {
      isSingleTouch = false;
    } else if (isSingleTouch) {
      measure();
    }
  } else {
    isSingleTouch = false;
  }
  rotationOffSet.x = 0;
  // A single 10 pixel move sets xOffset to 1; it adds 0.9 degrees this frame, 0.81 the next, and
  // about 9 in all. The fading is per frame, so its duration depends on the frame rate.
  xOffset *= 0.9f;
  yOffset *= 0.9f;
  rotationOffSet.y -= xOffset;
  height = std::clamp(height - yOffset, 3.5f, 10.f);
}

void CameraSmoothFollowWithRotation::OnDriverModeTouch(rh::TouchPhase phase, rh::Vec3 position) {
  switch (phase) {
    case rh::TouchPhase::Began:
      rotationOffSet = {0, 0, 0};
      _startTouchPoint = position;
      break;
    case rh::TouchPhase::Moved: {
      // Outside the rectangle the last offset stays in force.
      if (!insideTouchRectInclusive(position)) break;
      _currentTouchPoint = position;
      const rh::Vec3 d = position - _startTouchPoint;
      // Measured from the start of the drag: 100 pixels sideways give 10 degrees, and 200 or more
      // reach the default limit of 20.
      rotationOffSet = {d.x / 10.f, std::clamp(d.x / 10.f, -limitOnDirection, limitOnDirection), d.z};
      break;
    }
    case rh::TouchPhase::Ended:
      rotationOffSet = {0, 0, 0};
      _startTouchPoint = {0, 0, 0};
      _currentTouchPoint = {0, 0, 0};
      break;
    default:
      break;
  }
}

void CameraSmoothFollowWithRotation::UpdateCameraPositionOnLateUpdateForDriverView() {
  rh::GameObject* t = target.get();
  if (!t) return;
  const float dt = world().time().deltaTime;
  const rh::Vec3 targetPos = t->transform().position();
  const float wantedYaw = t->transform().eulerAngles().y - rotationOffSet.y;
  const float wantedHeight = targetPos.y + height;

  // The yaw is read back from the transform each frame. This works because looking at the target
  // from the circle below reproduces the yaw that placed the camera.
  transformEulerAngles = transform().eulerAngles();
  const float yaw = lerpAngle(transformEulerAngles.y, wantedYaw, rotationDamping * dt);
  const float newHeight = lerpClamped(transform().position().y, wantedHeight, heightDamping * dt);

  // The distance is horizontal: the height replaces y afterwards, so at distance 10 and height 3.5
  // the camera is about 10.6 from the target.
  rh::Vec3 pos = targetPos + rh::quatFromEuler({0, yaw, 0}) * rh::Vec3{0, 0, -distance};
  pos.y = newHeight;
  transform().setPosition(pos);
  // Must follow setPosition(), as the direction depends on the new place.
  transform().lookAt(targetPos);
}

// Takes off one turn at most: 370 becomes 10, but 800 becomes 440. Exactly 360 and -360 stay as
// they are.
float CameraSmoothFollowWithRotation::clampAngles(float val) {
  if (val > 360.f) val -= 360.f;
  if (val < -360.f) val += 360.f;
  return val;
}
