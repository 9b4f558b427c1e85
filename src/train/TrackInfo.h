#pragma once
// An entry of a switch list: the switches of a level (or of a stretch of
// endless track) in the order the train meets them, thrown in that order by
// the direction slider.
#include "platform/engine/Handle.h"
#include "train/TrackChangeHandler.h"

struct TrackInfo {
  rh::Ref<TrackChangeHandler> trackChanger;
  // Shown again when a stretch of endless track is used again.
  rh::ObjectRef startCollider;
};
