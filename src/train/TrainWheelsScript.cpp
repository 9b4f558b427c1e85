/*
 * Keeps the braking progress in the rigid body's own drag: the brake branch reads it back and
 * moves it a step, while the other branches overwrite it outright.
 */
#include "train/TrainWheelsScript.h"

#include <algorithm>

#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "play/GamePlayManager.h"
#include "train/TrainMovementScript.h"

void TrainWheelsScript::onStart() {
  _transform = &gameObject();
  const TrainMovementScript* train = TrainMovementScript::Instance();
  // The cap is read once, so a later change to the train's value does not reach this wheel.
  if (auto* body = getComponent<rh::Rigidbody>())
    body->setMaxAngularVelocity(train ? train->maxAngularVelocity : kDefaultMaxAngularVelocity);
}

void TrainWheelsScript::onUpdate() {
  auto* body = getComponent<rh::Rigidbody>();
  if (!body) return;
  const GamePlayManager* director = GamePlayManager::Instance();
  const eGAME_STATE s = GlobalVariables::mGameState;
  if (!director) {
    body->setDrag(kNoLevelDrag);
  } else if (s == eGAME_STATE::InitialDelay || s == eGAME_STATE::LevelComplete || s == eGAME_STATE::LevelFailed ||
             s == eGAME_STATE::Station) {
    body->setDrag(kHoldDrag);
  } else if (director->mb_IsBreak) {
    // The clamp stops a long frame from overshooting the target. With a 0.02 s frame and speed
    // 0.5, t is 0.01, so drag 0 becomes 0.03, then 0.0597.
    const float t = std::clamp(world().time().deltaTime * f_DragSpeed, 0.f, 1.f);
    body->setDrag(body->drag() + (kBrakeDrag - body->drag()) * t);
  } else {
    body->setDrag(0);
  }
}
