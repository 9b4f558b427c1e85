/*
 * Throws and resets a switch by turning rail colliders on and off. Both moves go through SetBranch
 * with opposite flags, so one branch opens as the other closes.
 */
#include "train/TrackChangeHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

void TrackChangeHandler::registerMethods(rh::Methods<TrackChangeHandler>& m) {
  m.add("OnResetChangeTrack", &TrackChangeHandler::OnResetChangeTrack);
  m.add("OnChangeTrackClick", &TrackChangeHandler::OnChangeTrackClick);
}

void TrackChangeHandler::onCloned(const rh::CloneMap& map) {
  _CurrentTrack = map.map(_CurrentTrack);
  _NewTrack = map.map(_NewTrack);
}

void TrackChangeHandler::SetBranch(const rh::ObjectRef& branch, bool open) {
  // Reaches direct children only; a branch's own collider and deeper ones keep their state.
  for (rh::Transform* child : branch->transform().children())
    if (auto* collider = child->gameObject().getComponent<rh::Collider>()) collider->setEnabled(open);
}

void TrackChangeHandler::OnResetChangeTrack() {
  // With either branch absent nothing changes, so the switch is never half set.
  if (!_CurrentTrack || !_NewTrack) return;
  SetBranch(_CurrentTrack, true);
  SetBranch(_NewTrack, false);
}

void TrackChangeHandler::OnChangeTrackClick() {
  if (!_CurrentTrack || !_NewTrack) return;
  SetBranch(_CurrentTrack, false);
  SetBranch(_NewTrack, true);
}
