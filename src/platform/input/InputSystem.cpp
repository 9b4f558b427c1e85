/*
 * Finds or creates the world's input through its system list, so a second install returns the same
 * object, while of() never adds one.
 */
#include "platform/input/InputSystem.h"

#include <memory>

#include "platform/engine/World.h"

namespace rh {

Input& InputSystem::install(World& world) {
  if (auto* s = world.system<InputSystem>()) return s->input();
  return world.addSystem(std::make_unique<InputSystem>()).input();
}

Input* InputSystem::of(const World& world) {
  auto* s = world.system<InputSystem>();
  return s ? &s->input() : nullptr;
}

void InputSystem::onFrameBegin(World& world) { input_.beginFrame(world.time().frameCount); }

}  // namespace rh
