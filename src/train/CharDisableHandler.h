#pragma once
// The same as ObjectDisableHandler, but it waits for the train's cars
// ("Compartment1" to "Compartment4") and lets the engine pass: the people by
// the line are hidden once the carriages are alongside, not before.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/World.h"

class CharDisableHandler : public rh::Component {
  RH_COMPONENT(CharDisableHandler)
 public:
  rh::ObjectRef disableObject;

  static bool IsCompartment(const std::string& name);

  void onTriggerEnter(rh::Collider& other) override;
  void onCloned(const rh::CloneMap& map) override { disableObject = map.map(disableObject); }
};
