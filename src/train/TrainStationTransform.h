#pragma once
// On a station side volume: the point at the station the station view looks
// from (the director takes it as its target when the engine enters).
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/World.h"

class TrainStationTransform : public rh::Component {
  RH_COMPONENT(TrainStationTransform)
 public:
  rh::ObjectRef _stationTransform;

  void onCloned(const rh::CloneMap& map) override { _stationTransform = map.map(_stationTransform); }
};
