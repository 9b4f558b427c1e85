/*
 * Switches lamps, glows and alert colliders together as the aspect changes. The red and green
 * setters each write the aspect and all four objects, so neither depends on what was shown before.
 * Going green also disables the exit collider and starts a timed sequence that hides the glows;
 * _AITrainSignalReset() is the step that enables the colliders again.
 */
#include "train/TrainSignalHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"

void TrainSignalHandler::registerMethods(rh::Methods<TrainSignalHandler>& m) {
  m.add("SetSignalToRed", &TrainSignalHandler::SetSignalToRed);
  m.add("SetSignalToGreen", &TrainSignalHandler::SetSignalToGreen);
  m.add("OnTrainPassedToGreenSignal", &TrainSignalHandler::OnTrainPassedToGreenSignal);
  m.add("_AITrainSignalReset", &TrainSignalHandler::_AITrainSignalReset);
}

void TrainSignalHandler::onCloned(const rh::CloneMap& map) {
  for (auto& e : SignalEffect) e = map.map(e);
  mg_signalRed = map.map(mg_signalRed);
  mg_signalGreen = map.map(mg_signalGreen);
  _trainAlertEntryCollider = map.map(_trainAlertEntryCollider);
  _trainAlertExitCollider = map.map(_trainAlertExitCollider);
  AISignalCollider = map.map(AISignalCollider);
}

void TrainSignalHandler::Show(const rh::ObjectRef& o, bool shown) {
  if (rh::GameObject* g = o.get()) g->setActive(shown);
}

void TrainSignalHandler::onStart() {
  Show(SignalEffect[0], false);
  Show(SignalEffect[1], false);
  // Lamps are set here for Red alone; with another starting aspect they stay as the scene has
  // them.
  if (mCurrentSignal == e_TRAIN_SIGNAL::Red) {
    Show(mg_signalRed, true);
    Show(mg_signalGreen, false);
  }
}

// Leaves the exit collider as it finds it, so one switched off by an earlier green stays off until
// the reset.
void TrainSignalHandler::SetSignalToRed() {
  mCurrentSignal = e_TRAIN_SIGNAL::Red;
  Show(SignalEffect[0], true);
  Show(SignalEffect[1], false);
  Show(mg_signalRed, true);
  Show(mg_signalGreen, false);
}

void TrainSignalHandler::SetSignalToGreen() {
  if (rh::Collider* exit = _trainAlertExitCollider.get()) exit->setEnabled(false);
  mCurrentSignal = e_TRAIN_SIGNAL::Green;
  Show(SignalEffect[0], false);
  Show(SignalEffect[1], true);
  Show(mg_signalRed, false);
  Show(mg_signalGreen, true);
  startSequence(ieRequestToSignalEffectOff(kGreenEffectSeconds));
}

rh::Sequence TrainSignalHandler::ieRequestToSignalEffectOff(float offTime) {
  co_await rh::waitSeconds(offTime);
  Show(SignalEffect[0], false);
  Show(SignalEffect[1], false);
}

void TrainSignalHandler::_AITrainSignalReset() {
  mCurrentSignal = e_TRAIN_SIGNAL::Red;
  Show(SignalEffect[0], false);
  Show(SignalEffect[1], false);
  Show(mg_signalRed, false);
  Show(mg_signalGreen, false);
  // Walks pointers to the three handles, so that one null check serves them all; an empty handle
  // is passed over.
  for (const auto* c : {&_trainAlertExitCollider, &_trainAlertEntryCollider, &AISignalCollider})
    if (rh::Collider* collider = c->get()) collider->setEnabled(true);
  if (auto* own = getComponent<rh::BoxCollider>()) own->setEnabled(true);
}
