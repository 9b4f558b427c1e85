/*
 * Counts frame time in onUpdate() while mb_IsEnableUpdate is set; the timeout clears that flag and
 * hands over to SetSignaltoGreen(), and SetSignaltoRed() sets it again. Both setters turn the arm
 * through one tween helper and swap the two glows. The delayed hiding of the green glow is booked
 * by method name.
 */
#include "train/TrainSignalController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenRequest.h"
#include "platform/tween/TweenSystem.h"

void TrainSignalController::registerMethods(rh::Methods<TrainSignalController>& m) {
  m.add("SetSignaltoGreen", &TrainSignalController::SetSignaltoGreen);
  m.add("SetSignaltoRed", &TrainSignalController::SetSignaltoRed);
  // SetSignaltoGreen() books this method by the same string, so the two spellings must stay equal.
  m.add("disableEffect", &TrainSignalController::disableEffect);
}

void TrainSignalController::onCloned(const rh::CloneMap& map) {
  mg_signalIndicator = map.map(mg_signalIndicator);
  for (auto& e : SignalEffect) e = map.map(e);
  _trainAlertExitCollider = map.map(_trainAlertExitCollider);
}

void TrainSignalController::Show(const rh::ObjectRef& o, bool shown) {
  if (rh::GameObject* g = o.get()) g->setActive(shown);
}

void TrainSignalController::onStart() {
  Show(SignalEffect[0], false);
  Show(SignalEffect[1], false);
  if (rh::GameObject* arm = mg_signalIndicator.get()) {
    // Sets the starting pose at once, without a tween; an aspect other than Green or Yellow takes
    // the red angle.
    const float a = mCurrentSignal == e_TRAIN_SIGNAL::Green    ? f_AngleGreen
                    : mCurrentSignal == e_TRAIN_SIGNAL::Yellow ? f_AngleYellow
                                                               : f_AngelRed;
    arm->transform().setLocalRotation(rh::quatFromEuler({a, 0, 0}));
  }
}

void TrainSignalController::onUpdate() {
  if (!mb_IsEnableUpdate) return;
  mf_Timer += world().time().deltaTime;
  // The limit itself still waits: with 100, a total of exactly 100 returns here and the next
  // frame's time tips it over.
  if (mf_Timer <= mf_TargetTime) return;
  mCurrentSignal = e_TRAIN_SIGNAL::Green;
  mf_Timer = 0;
  mb_IsEnableUpdate = false;
  SetSignaltoGreen();
}

void TrainSignalController::TurnArm(float x) {
  rh::GameObject* arm = mg_signalIndicator.get();
  if (!arm) return;
  auto request = rh::TweenRequest::rotateTo(*arm, {x, 0, 0}, kArmSeconds);
  request.ease = rh::Ease::Linear;
  request.local = true;
  rh::TweenSystem::install(world()).start(request);
}

void TrainSignalController::SetSignaltoGreen() {
  if (rh::Collider* exit = _trainAlertExitCollider.get()) exit->setEnabled(false);
  TurnArm(90);
  Show(SignalEffect[0], false);
  Show(SignalEffect[1], true);
  invoke("disableEffect", kGreenEffectSeconds);
}

void TrainSignalController::SetSignaltoRed() {
  TurnArm(0);
  Show(SignalEffect[0], true);
  Show(SignalEffect[1], false);
  mb_IsEnableUpdate = true;
}

void TrainSignalController::disableEffect() { Show(SignalEffect[1], false); }
