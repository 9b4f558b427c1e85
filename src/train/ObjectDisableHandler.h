#pragma once
// On a volume past a stretch of scenery: once the player's engine (tagged
// "TrainDriver") has run into it, that scenery is hidden for good and the
// volume switches itself off.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/World.h"

class ObjectDisableHandler : public rh::Component {
  RH_COMPONENT(ObjectDisableHandler)
 public:
  static constexpr const char* kEngineTag = "TrainDriver";

  rh::ObjectRef disableObject;

  // Hides `scenery` and switches the volume's box off: each volume fires once.
  static void Disable(rh::Component& volume, const rh::ObjectRef& scenery);

  void onTriggerEnter(rh::Collider& other) override;
  void onCloned(const rh::CloneMap& map) override { disableObject = map.map(disableObject); }
};
