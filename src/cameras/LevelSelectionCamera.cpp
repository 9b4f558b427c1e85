/*
 * Moves an anchor object sideways with the pointer and lets the camera glide after it. onUpdate
 * turns the drag into an offset, shifts dragObj and records its position in newpos; onLateUpdate
 * then eases the camera towards newpos and its orthographic size towards newFieldOfView. While the
 * page is in a state other than Levels, onUpdate leaves newpos alone, so a goal set by
 * ChangeCameraToSelected or ChangeCameraToNormalMode can hold.
 */
#include "cameras/LevelSelectionCamera.h"

#include <glm/glm.hpp>

#include "frontend/LevelSelectionHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

LevelSelectionCamera* LevelSelectionCamera::Instance() { return rh::InstanceOf<LevelSelectionCamera>::get(); }

void LevelSelectionCamera::registerMethods(rh::Methods<LevelSelectionCamera>& m) {
  m.add("enableMovementAfterDelay", &LevelSelectionCamera::enableMovementAfterDelay);
}

void LevelSelectionCamera::onCloned(const rh::CloneMap& map) {
  _camera = map.map(_camera);
  dragObj = map.map(dragObj);
}

void LevelSelectionCamera::onStart() {
  // The goal starts at the camera's own place, because the default, the origin, would pull it away
  // whenever onUpdate returns early.
  newpos = transform().position();
  _camera = getComponent<rh::Camera>();
  FadeFromLoading();
}

void LevelSelectionCamera::onUpdate() {
  const LevelSelectionHandler* page = LevelSelectionHandler::Instance();
  if (page && page->mPopUpState != e_POPUP_STATE::Levels) {
    offset = 0;
    return;
  }
  rh::GameObject* anchor = dragObj.get();
  const rh::Input* in = rh::InputSystem::of(world());
  if (!anchor || !in) return;
  const float dt = world().time().deltaTime;
  const rh::Vec2 pointer = in->pointerPosition();
  const int h = static_cast<int>(in->screenSize().y);
  // h / 10 is whole-number division: at a height of 1080 a drag must start between 108 and 972,
  // both excluded.
  if (in->buttonDown(0) && pointer.y > static_cast<float>(h / 10) && pointer.y < static_cast<float>(h - h / 10)) {
    initx = pointer.x;
    onpress = true;
  }
  if (in->buttonUp(0)) {
    onpress = false;
    offset *= 0.5f;
  } else if (onpress) {
    ydiff = initx - pointer.x;
    initx = pointer.x;
    // When pointer.x falls by 10 the offset is 0.053 and the anchor moves 0.477 along +x; after
    // release the halved steps add up to about as much again.
    offset = ydiff * kDragFactor;
    isMoving = ydiff >= 0.1f || ydiff <= -0.1f;
  } else {
    offset *= 0.5f;
  }
  rh::Transform& a = anchor->transform();
  rh::Vec3 p = a.position();
  p.x += offset * kSlideFactor;
  p.y = glm::mix(p.y, 1.f, rh::clamp01(dt * 5));
  a.setPosition(p);
  newpos = a.position();
  // Only part of the overshoot goes each frame: 1 unit past the limit with dt 0.02 leaves 0.8.
  if (a.position().x >= RightLimit) {
    const rh::Vec3 q = a.position();
    a.setPosition(glm::mix(q, rh::Vec3(RightLimit, q.y, q.z), rh::clamp01(dt * 10)));
  }
  if (a.position().x <= LeftLimit) {
    const rh::Vec3 q = a.position();
    a.setPosition(glm::mix(q, rh::Vec3(LeftLimit, q.y, q.z), rh::clamp01(dt * 10)));
  }
}

void LevelSelectionCamera::onLateUpdate() {
  const float dt = world().time().deltaTime;
  transform().setPosition(glm::mix(transform().position(), newpos, rh::clamp01(dt * positionDamping)));
  if (rh::Camera* c = _camera.get())
    c->orthographicSize = glm::mix(c->orthographicSize, newFieldOfView, rh::clamp01(dt * fieldOfViewDamping));
}

// Keeps the camera's place at the time of the call in transformPos, which is where
// ChangeCameraToNormalMode sends it back to.
void LevelSelectionCamera::ChangeCameraToSelected(float xPos, float yPos) {
  isMovementAvaliable = false;
  transformPos = transform().position();
  newFieldOfView = 4;
  newpos = {xPos + 3, yPos, transform().position().z};
}

void LevelSelectionCamera::ChangeCameraToNormalMode() {
  // Never zoomed onto a level: the camera stays over the strip rather than
  // gliding to a place it never was.
  if (isMovementAvaliable) {
    if (rh::GameObject* anchor = dragObj.get()) newpos = anchor->transform().position();
  } else {
    newpos = transformPos;
  }
  newFieldOfView = 5;
  invoke("enableMovementAfterDelay", positionDamping);
}

void LevelSelectionCamera::enableMovementAfterDelay() { isMovementAvaliable = true; }
