#pragma once
// One switch: the rail pieces of the branch a train takes while the switch
// lies normal (_CurrentTrack) and of the branch it takes once thrown
// (_NewTrack). A piece is there for the trains while its collider is on, so
// throwing the switch is switching one branch's colliders off and the
// other's on. The switch's first child is its on-track indicator, hidden
// once the switch is thrown.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class TrackChangeHandler : public rh::Component {
  RH_COMPONENT(TrackChangeHandler)
 public:
  static void registerMethods(rh::Methods<TrackChangeHandler>& m);

  rh::ObjectRef _CurrentTrack;
  rh::ObjectRef _NewTrack;

  void onStart() override { OnResetChangeTrack(); }
  void onCloned(const rh::CloneMap& map) override;

  // Normal: the current branch open, the new one closed.
  void OnResetChangeTrack();
  // Thrown: the current branch closed, the new one open.
  void OnChangeTrackClick();

 private:
  void SetBranch(const rh::ObjectRef& branch, bool open);
};
