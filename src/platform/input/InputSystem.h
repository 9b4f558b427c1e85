#pragma once
// Puts the input into the frame: at the start of every frame (the input phase
// of World::tick) the events fed since the previous frame are applied.
#include "platform/engine/System.h"
#include "platform/input/Input.h"

namespace rh {

class World;

class InputSystem final : public System {
 public:
  // The world's input, with its system added when it has none yet.
  static Input& install(World& world);
  // Null when the world has no input system.
  static Input* of(const World& world);

  const char* systemName() const override { return "input"; }
  void onFrameBegin(World& world) override;

  Input& input() { return input_; }

 private:
  Input input_;
};

}  // namespace rh
