/*
 * Remembers the camera anchor's local position on creation and puts it back on request, which
 * TrainSelectionHandler does for the trains beside the selected one.
 */
#include "frontend/SelectionTrainScript.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

void SelectionTrainScript::onCreate() {
  // Without an anchor _startPos keeps its default of zero.
  if (rh::GameObject* anchor = TrainFrontViewCameraPos.get()) _startPos = anchor->transform().localPosition();
  _startRotation = transform().rotation();
}

void SelectionTrainScript::onCloned(const rh::CloneMap& map) {
  TrainFrontViewCameraPos = map.map(TrainFrontViewCameraPos);
  TrainEngineTarget = map.map(TrainEngineTarget);
}

void SelectionTrainScript::ResetToOriginalPos() {
  if (rh::GameObject* anchor = TrainFrontViewCameraPos.get()) anchor->transform().setLocalPosition(_startPos);
}

void SelectionTrainScript::setParent(rh::Transform* parent) { transform().setParent(parent); }
