#pragma once
// The clearing point of a signal on the other train's route: the first thing
// tagged "Obstacle" (the other train) to run into it turns the signal green,
// and the point is spent.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/World.h"
#include "train/TrainSignalHandler.h"

class AITrainSignalHandler : public rh::Component {
  RH_COMPONENT(AITrainSignalHandler)
 public:
  static constexpr const char* kTrainTag = "Obstacle";

  rh::Ref<TrainSignalHandler> _trainSignalHandler;

  void onTriggerEnter(rh::Collider& other) override;
  void onCloned(const rh::CloneMap& map) override { _trainSignalHandler = map.map(_trainSignalHandler); }
};
