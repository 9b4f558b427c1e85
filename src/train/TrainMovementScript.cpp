#include "train/TrainMovementScript.h"

#include <algorithm>
#include <cmath>

#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpeedReadout.h"
#include "platform/render/Light.h"
#include "platform/tween/TweenRequest.h"
#include "platform/tween/TweenSystem.h"
#include "play/GamePlayManager.h"
#include "play/LevelEnabler.h"
#include "train/TrainCollisionHandler.h"

namespace {

using State = eGAME_STATE;

// The engine body is free while the camera flies in, at stations and once the
// level is over; its height is held while the train is driven, paused or held
// by a lesson.
bool heldOnTrack(State s) { return s == State::GamePlay || s == State::Instruction || s == State::Pause; }
bool freeToSettle(State s) {
  return s == State::InitialDelay || s == State::Station || s == State::LevelComplete || s == State::LevelFailed ||
         s == State::Rate || s == State::ExitPopUp;
}

float easeToward(float from, float to, float fraction) { return from + (to - from) * std::clamp(fraction, 0.f, 1.f); }

}  // namespace

TrainMovementScript* TrainMovementScript::Instance() { return rh::InstanceOf<TrainMovementScript>::get(); }

void TrainMovementScript::registerMethods(rh::Methods<TrainMovementScript>& m) {
  m.add("OpenDoor", &TrainMovementScript::OpenDoor);
  m.add("CloseDoor", &TrainMovementScript::CloseDoor);
  m.add("SetDataInStart", &TrainMovementScript::SetDataInStart);
  m.add("OnCollisionDisableLimits", &TrainMovementScript::OnCollisionDisableLimits);
}

float TrainMovementScript::SpeedOf(const rh::Rigidbody& probe) {
  return static_cast<float>(rh::speedReadout(probe.velocity()));
}

void TrainMovementScript::onStart() {
  SetLights(false);
  ResetSpeedLimiterValues(60);
}

void TrainMovementScript::onCloned(const rh::CloneMap& map) {
  _scrEngineColliderScript = map.map(_scrEngineColliderScript);
  _EngineRigidBody = map.map(_EngineRigidBody);
  for (auto& w : _WheelRigidBodys) w = map.map(w);
  for (auto& l : _TrainLights) l = map.map(l);
  for (auto& p : _LeftSideDoorPoints) p = map.map(p);
  for (auto& p : _RightSideDoorPoints) p = map.map(p);
  for (Doors& d : _CompartmentDoors) {
    d._DoorLF = map.map(d._DoorLF);
    d._DoorLB = map.map(d._DoorLB);
    d._DoorRF = map.map(d._DoorRF);
    d._DoorRB = map.map(d._DoorRB);
  }
  for (auto& b : _rigidBodiesToRemoveConsrtrain) b = map.map(b);
  slides_.clear();
}

void TrainMovementScript::onLateUpdate() {
  UpdateConstraints();
  if (GlobalVariables::mGameState == State::InitialDelay) {
    // Standing through the fly-through: no torque, and the read-out keeps
    // its last value.
    for (const auto& ref : _WheelRigidBodys) {
      _fTrainMoveVelocity = 0;
      if (rh::Rigidbody* wheel = ref.get()) wheel->addRelativeTorque({0, 0, 0});
    }
    return;
  }
  if (_WheelRigidBodys.empty()) return;
  if (rh::Rigidbody* probe = _WheelRigidBodys.front().get()) m_fTrainSpeed = SpeedOf(*probe);
  Drive();
  CheckForStationStop();
}

void TrainMovementScript::UpdateConstraints() {
  rh::Rigidbody* engine = _EngineRigidBody.get();
  const State s = GlobalVariables::mGameState;
  if (ISKinematic && heldOnTrack(s)) {
    ISKinematic = false;
    if (engine) engine->setConstraints(rh::RigidbodyConstraints::FreezePositionY);
  } else if (!ISKinematic && freeToSettle(s)) {
    ISKinematic = true;
    if (engine) engine->setConstraints(rh::RigidbodyConstraints::None);
  }
}

void TrainMovementScript::Drive() {
  if (GlobalVariables::mGameState != State::GamePlay) return;
  GamePlayManager* director = GamePlayManager::Instance();
  const float throttle = director ? director->f_DiffInSpeed : 0.f;
  const float K = static_cast<float>(_iConstantForMoveVelocity);
  const float dt = world().time().deltaTime;
  const int direction = LevelEnabler::TrainDirection;
  const bool reverseDone = LevelEnabler::ReverseDone;

  // Torques pile up until the next physics step, which comes every 0.02 s
  // whatever the frame rate: each frame pushes for its share of a step, so
  // the train pulls the same on a fast screen as on a slow one.
  const float share = dt / world().time().fixedDeltaTime;
  auto push = [share](rh::Rigidbody* wheel, float torque) {
    if (wheel) wheel->addRelativeTorque({torque * share, 0, 0});
  };

  currentMaxSpeed = std::clamp(_fMaxSpeedOfTrain * throttle, 0.f, _fMaxSpeedOfTrain);
  ISBreak = director && director->mb_IsBreak;

  for (const auto& ref : _WheelRigidBodys) {
    rh::Rigidbody* wheel = ref.get();
    if (ISBreak) {
      // The brake itself is the wheels' drag; this only stops the drive.
      _fTrainMoveVelocity = -1;
      push(wheel, -1);
    } else if (direction == 1) {
      // Slower still as the train nears its top speed.
      const float rate = m_fTrainSpeed < std::trunc(_fMaxSpeedOfTrain) - 50.f ? 0.005f : 0.007f;
      dragSpeed = rate;
      fTrainMaximumTorque = throttle * K;
      _fTrainMoveVelocity = easeToward(_fTrainMoveVelocity, fTrainMaximumTorque, rate * dt);
      if (m_fTrainSpeed < currentMaxSpeed) push(wheel, _fTrainMoveVelocity * static_cast<float>(direction));
    } else if (direction == -1) {
      fTrainMaximumTorque = K * 0.5f * throttle;
      if (m_fTrainSpeed > 1 && !reverseDone)
        dragSpeed = 5;
      else if (reverseDone)
        dragSpeed = 10;
      _fTrainMoveVelocity = easeToward(_fTrainMoveVelocity, fTrainMaximumTorque, dragSpeed * dt);
      // Once it has stood still in reverse the train backs up at a crawl only.
      const bool drive = (m_fTrainSpeed < currentMaxSpeed && !reverseDone) || (m_fTrainSpeed < 5 && reverseDone);
      if (drive) push(wheel, _fTrainMoveVelocity * static_cast<float>(direction));
    }
  }
}

void TrainMovementScript::CheckForStationStop() {
  if (GlobalVariables::mGameState != State::GamePlay) return;
  TrainCollisionHandler* dispatcher = _scrEngineColliderScript.get();
  rh::Rigidbody* probe = _WheelRigidBodys.front().get();
  if (m_fTrainSpeed > 0 || !dispatcher || !dispatcher->mb_IsStationTriggered || !probe) return;
  // The read-out shows 0 below about 2.2 units/s; a stop needs the train
  // really standing.
  if (glm::length(probe->velocity()) > 1.0f) return;
  dispatcher->mb_IsStationTriggered = false;
  if (GamePlayManager* director = GamePlayManager::Instance()) {
    if (GlobalVariables::isEndlessMode)
      director->OnStationStopEndless();
    else
      director->OnStationStopLevelBase();
  }
  dispatcher->DisableCollider();
}

void TrainMovementScript::ResetSpeedLimiterValues(int SpeedLimit) {
  m_iSpeedLimiterValue = SpeedLimit;
  if (GamePlayManager* director = GamePlayManager::Instance()) director->SetSpeedLimit(SpeedLimit);
}

void TrainMovementScript::SetDataInStart() { ResetSpeedLimiterValues(60); }

void TrainMovementScript::RequestToRigiDrag(float _dragAmount) {
  if (rh::Rigidbody* engine = _EngineRigidBody.get()) engine->setDrag(_dragAmount);
}

void TrainMovementScript::OpenDoor() { SlideDoors(1); }
void TrainMovementScript::CloseDoor() { SlideDoors(-1); }

void TrainMovementScript::SlideDoors(float sign) {
  if (_CompartmentDoors.empty()) return;
  rh::TweenSystem& tweens = rh::TweenSystem::install(world());
  const float x = _fDoorOpenXVal * sign;
  const float z = _fDoorOpenZVal * sign;
  auto slide = [&](const rh::ObjectRef& ref, const rh::Vec3& by) {
    rh::GameObject* leaf = ref.get();
    if (!leaf) return;
    // A leaf still sliding goes on from where it was headed: doors opened and
    // closed in one go end up shut, not pushed into the car.
    auto it = std::find_if(slides_.begin(), slides_.end(), [&](const LeafSlide& s) { return s.leaf == ref; });
    rh::Vec3 from = leaf->transform().localPosition();
    if (it != slides_.end() && tweens.isRunning(it->tween)) from = it->target;
    const rh::Vec3 target = from + by;
    auto request = rh::TweenRequest::moveTo(*leaf, target, doorOpenTimer);
    request.local = true;
    request.ease = rh::Ease::Linear;
    const rh::TweenSystem::Id id = tweens.start(request);
    if (it == slides_.end()) it = slides_.insert(slides_.end(), LeafSlide{ref, target, id});
    it->target = target;
    it->tween = id;
  };
  for (const Doors& d : _CompartmentDoors) {
    slide(d._DoorLF, {-x, 0, z});
    slide(d._DoorLB, {-x, 0, -z});
    slide(d._DoorRF, {x, 0, z});
    slide(d._DoorRB, {x, 0, -z});
  }
}

void TrainMovementScript::SetLights(bool isVisible) {
  for (const auto& ref : _TrainLights)
    if (rh::Light* lamp = ref.get()) lamp->setEnabled(isVisible);
}

void TrainMovementScript::OnCollisionDisableLimits() {
  for (const auto& ref : _rigidBodiesToRemoveConsrtrain) {
    if (rh::Rigidbody* body = ref.get()) {
      body->setConstraints(rh::RigidbodyConstraints::None);
      body->releaseFromRails();
    }
  }
}
