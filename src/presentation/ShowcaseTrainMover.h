#pragma once
// Rolls a showcase train along its line: it eases up to a walking pace, runs
// on along +Z and, once past `wrapAt` metres, comes round again from
// `startAt`. Off until whoever owns the showcase turns it on.
#include "platform/engine/Component.h"

class ShowcaseTrainMover : public rh::Component {
  RH_COMPONENT(ShowcaseTrainMover)
 public:
  float cruiseSpeed = 4.f;  // metres a second
  float acceleration = 0.8f;
  float startAt = -120.f, wrapAt = 160.f;
  float speed = 0;

  void onUpdate() override;
};
