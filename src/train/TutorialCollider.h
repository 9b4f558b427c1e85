#pragma once
// On a scripted tutorial run: as its object runs into the named markers, the
// animations the scene has prepared for them play (the tween groups of those
// ids), and the halt marker calls the halt.
#include "platform/engine/Component.h"

class TutorialCollider : public rh::Component {
  RH_COMPONENT(TutorialCollider)
 public:
  void onTriggerEnter(rh::Collider& other) override;
};
