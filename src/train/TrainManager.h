#pragma once
// Puts the player's chosen train into the level: when the level is created it
// copies the chosen train's template to the start point, then switches on the
// follow camera. The copy is made at creation, so the train's own components
// are there before anything of the level starts.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class CameraSmoothFollowWithRotation;

class TrainManager : public rh::Component {
  RH_COMPONENT(TrainManager)
 public:
  static TrainManager* Instance();

  // The train made for this level.
  rh::ObjectRef _CurrentTrainObject;
  // Set in the scene: the follow camera (kept disabled until the train
  // exists), one template per train in the order of the train selection, and
  // the start point (position and facing).
  rh::Ref<CameraSmoothFollowWithRotation> _smoothFollow;
  std::vector<rh::ObjectRef> _DiffTrains;
  rh::ObjectRef _trainPos;

  void onCreate() override;
  void onCloned(const rh::CloneMap& map) override;

  void RequestToInstantiateTrain();
};
