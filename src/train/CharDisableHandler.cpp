/*
 * Hides the linked object when a collider whose object bears a carriage name enters, leaving the
 * work to ObjectDisableHandler::Disable.
 */
#include "train/CharDisableHandler.h"

#include <array>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "train/ObjectDisableHandler.h"

bool CharDisableHandler::IsCompartment(const std::string& name) {
  static const std::array<std::string, 4> kNames{"Compartment1", "Compartment2", "Compartment3", "Compartment4"};
  // The whole name has to match: "Compartment10" does not count.
  for (const std::string& n : kNames)
    if (name == n) return true;
  return false;
}

void CharDisableHandler::onTriggerEnter(rh::Collider& other) {
  if (IsCompartment(other.gameObject().name())) ObjectDisableHandler::Disable(*this, disableObject);
}
