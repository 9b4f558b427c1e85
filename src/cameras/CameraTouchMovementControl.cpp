/*
 * Orbits a target under one finger, zooms with two, and copies a fixed viewpoint in the driver and
 * station modes. Each free-hand frame runs touches(), orbit() and zoom() in that order: the first
 * turns a drag into offsets and flags a pinch, the other two apply the motion and let it fade, so
 * it coasts after release. OnChangeCameraButtonClick() picks the target for the mode already in
 * eCAMERAMODE; it does not change the mode.
 */
#include "cameras/CameraTouchMovementControl.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

CameraTouchMovementControl* CameraTouchMovementControl::Instance = nullptr;

namespace {

bool ended(rh::TouchPhase p) { return p == rh::TouchPhase::Ended || p == rh::TouchPhase::Canceled; }

// Euler angles come back in [0, 360); the pitch limits are about the horizon.
float signedAngle(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

}  // namespace

rh::Camera* CameraTouchMovementControl::camera() const { return gameObject().getComponent<rh::Camera>(); }

void CameraTouchMovementControl::onStart() {
  Instance = this;
  diffInMag = 0;
  if (rh::Camera* c = camera()) fieldOfView = c->fieldOfView;
  eulerAngle = transform().eulerAngles();
  CameraStartPos = transform().position();
  CameraStartAngle = transform().rotation();
  parent = transform().parent() ? &transform().parent()->gameObject() : nullptr;
  const rh::Input* in = rh::InputSystem::of(world());
  const int width = in ? static_cast<int>(in->screenSize().x) : 1280;
  // Integer quarters of the width: 1280 gives a steering band from 320 to 960.
  touchLeftLimit = static_cast<float>(width / 4);
  touchRightLimit = static_cast<float>(width - width / 4);
  target = _tFreeHandPos;
}

void CameraTouchMovementControl::onDestroy() {
  // The latest instance to start owns the pointer, so an older one must not clear it when
  // destroyed.
  if (Instance == this) Instance = nullptr;
}

void CameraTouchMovementControl::onUpdate() {
  if (eCAMERAMODE == CAMERA_MODE::DriverView || eCAMERAMODE == CAMERA_MODE::StationView) {
    if (rh::GameObject* t = target.get()) transform().setPositionAndRotation(t->transform().position(), t->transform().rotation());
    // Sets the camera only; the fieldOfView member keeps the zoom value.
    if (rh::Camera* c = camera()) c->fieldOfView = kFixedViewFieldOfView;
    return;
  }
  touches();
  orbit();
  zoom();
  if (const rh::Input* in = rh::InputSystem::of(world()))
    if (rh::GameObject* t = target.get()) {
      // Moves the target itself after orbit() has placed the camera, so the camera follows one
      // frame later.
      if (in->key("W")) t->transform().translate(rh::kForward * kKeyStep, rh::Space::World);
      if (in->key("S")) t->transform().translate(rh::kForward * -kKeyStep, rh::Space::World);
    }
}

void CameraTouchMovementControl::touches() {
  const rh::Input* in = rh::InputSystem::of(world());
  const int count = in ? in->touchCount() : 0;
  auto inBand = [&](const rh::Touch& t) { return t.position.x > touchLeftLimit && t.position.x < touchRightLimit; };
  if (count == 1) {
    const rh::Touch& t = *in->touch(0);
    if (!inBand(t)) {
      // Leaving the band ends the drag, and coming back does not resume it: a new Began is needed.
      isSingleTouchEnabled = false;
      return;
    }
    if (t.phase == rh::TouchPhase::Began) {
      initialPos = rh::Vec3(t.position, 0);
      isSingleTouchEnabled = true;
    }
    if (ended(t.phase)) {
      isSingleTouchEnabled = false;
    } else if (isSingleTouchEnabled) {
      xDiff = t.position.x - initialPos.x;
      yDiff = t.position.y - initialPos.y;
      initialPos = rh::Vec3(t.position, 0);
      if (std::abs(xDiff) > 0.01f) xOffset = xDiff * response;
      if (std::abs(yDiff) > 0.01f) yOffset = yDiff * response;
    }
  } else if (count == 2) {
    isSingleTouchEnabled = false;
    isMultiTouchEnabled = inBand(*in->touch(0)) && inBand(*in->touch(1));
  } else {
    isSingleTouchEnabled = false;
    isMultiTouchEnabled = false;
  }
}

void CameraTouchMovementControl::orbit() {
  // Yaw fades more slowly than pitch, so a sideways swipe coasts longer.
  xOffset *= 0.95f;
  yOffset *= 0.9f;
  const rh::Vec3 e = transform().eulerAngles();
  // Without the signed form, a pitch of 10 degrees on the other side of the horizon would read as
  // 350 and be clamped to the wrong limit.
  const float pitch = std::clamp(signedAngle(e.x) - yOffset, yMinLimit, yMaxLimit);
  const float yaw = e.y + xOffset;
  eulerAngle = {pitch, yaw, e.z};
  // The rotation goes first because the position is computed from it.
  transform().setEulerAngles(eulerAngle);
  if (rh::GameObject* t = target.get())
    transform().setPosition(transform().rotation() * rh::Vec3(0, 0, -distance) + t->transform().position());
  if (rh::GameObject* look = _tDriverView.get()) transform().lookAt(look->transform());
}

void CameraTouchMovementControl::zoom() {
  const rh::Input* in = rh::InputSystem::of(world());
  // The count is tested again because the one-finger branch of touches() leaves
  // isMultiTouchEnabled as it was.
  if (isMultiTouchEnabled && in && in->touchCount() == 2) {
    const rh::Touch& a = *in->touch(0);
    const rh::Touch& b = *in->touch(1);
    // Old finger gap minus new: spreading from 200 to 210 pixels gives -10, which narrows the
    // field of view and so zooms in.
    const float m = glm::length((a.position - a.delta) - (b.position - b.delta)) - glm::length(a.position - b.position);
    diffInMag = m;
    if (std::abs(m) > 0.001f) diffInMag = m * zoomResponse;
  }
  fieldOfView = std::clamp(fieldOfView + diffInMag * 0.9f, zoomMinimum, zoomMaximum);
  diffInMag *= 0.9f;
  if (rh::Camera* c = camera()) c->fieldOfView = fieldOfView;
}

void CameraTouchMovementControl::OnChangeCameraButtonClick() {
  switch (eCAMERAMODE) {
    case CAMERA_MODE::DriverView: target = _tDriverView; break;
    case CAMERA_MODE::StationView: target = _tStationView; break;
    case CAMERA_MODE::FreeHand:
      // Starts from the anchor's own pose; orbit() then moves the camera out to its distance on
      // the next update.
      target = _tFreeHandPos;
      if (rh::GameObject* t = target.get())
        transform().setPositionAndRotation(t->transform().position(), t->transform().rotation());
      fieldOfView = kFixedViewFieldOfView;
      if (rh::Camera* c = camera()) c->fieldOfView = kFixedViewFieldOfView;
      break;
    default: break;
  }
}

// Places the camera as orbit() does, but keeps the current rotation.
void CameraTouchMovementControl::CheckForLerpingPosition() {
  if (rh::GameObject* t = target.get())
    transform().setPosition(transform().rotation() * rh::Vec3(0, 0, -distance) + t->transform().position());
}

// Corrects by one turn at most before limiting, so 370 is limited as 10. min must not exceed max,
// as std::clamp requires.
float CameraTouchMovementControl::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}
