/*
 * Creates the level's train from onCreate and hands it to the objects that follow it. The selected
 * index picks a template, the copy is placed and activated, and only then are the follow camera
 * and the progress pointer switched on, since both need a train to exist.
 */
#include "train/TrainManager.h"

#include <string>

#include "cameras/CameraSmoothFollowWithRotation.h"
#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "presentation/PointerHandler.h"
#include "train/TrainMovementScript.h"

TrainManager* TrainManager::Instance() { return rh::InstanceOf<TrainManager>::get(); }

void TrainManager::onCreate() { RequestToInstantiateTrain(); }

void TrainManager::onCloned(const rh::CloneMap& map) {
  _CurrentTrainObject = map.map(_CurrentTrainObject);
  _smoothFollow = map.map(_smoothFollow);
  for (auto& t : _DiffTrains) t = map.map(t);
  _trainPos = map.map(_trainPos);
}

void TrainManager::RequestToInstantiateTrain() {
  int index = GlobalVariables::i_CurrentTrainSelected;
  rh::Log::info("Train Index :" + std::to_string(index));
  // Gives null for a negative index, one past the end, or an empty slot. With five templates, a
  // selection of 7 gives null and train 0 is used.
  auto templateAt = [&](int i) -> rh::GameObject* {
    return i >= 0 && static_cast<size_t>(i) < _DiffTrains.size() ? _DiffTrains[static_cast<size_t>(i)].get() : nullptr;
  };
  rh::GameObject* templ = templateAt(index);
  if (!templ) {
    // A selection the level has no train for: drive the first one rather
    // than none.
    rh::Log::error("TrainManager: the level has no train " + std::to_string(index) + " (it has " +
                   std::to_string(_DiffTrains.size()) + "); using train 0");
    templ = templateAt(0);
    // Not even a first train: the camera stays off and _CurrentTrainObject is left unset.
    if (!templ) return;
  }
  // Without a start point the copy is made with no position or rotation given.
  rh::GameObject* start = _trainPos.get();
  rh::GameObject& train = start ? world().instantiate(*templ, start->transform().position(), start->transform().rotation())
                                : world().instantiate(*templ);
  // Templates are kept hidden; the copy is the train that runs.
  train.setActive(true);
  _CurrentTrainObject = &train;
  if (CameraSmoothFollowWithRotation* camera = _smoothFollow.get()) camera->setEnabled(true);
  if (PointerHandler* progress = PointerHandler::Instance(world())) {
    // Progress is measured on the object that carries the engine body; the train's root stands in
    // when there is no motion script or body.
    const auto* motion = train.getComponent<TrainMovementScript>();
    const rh::Rigidbody* engine = motion ? motion->EngineRigidBody() : nullptr;
    progress->_player = engine ? &engine->gameObject() : &train;
    progress->StartToProcess();
  }
}
