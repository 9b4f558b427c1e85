#pragma once
// An engine module that takes part in the frame (physics, interface, tweens,
// audio, rendering). Systems are called in the order they were added.
#include <string>

namespace rh {

class World;
class GameObject;
class Component;

class System {
 public:
  virtual ~System() = default;
  virtual const char* systemName() const = 0;
  virtual void onFrameBegin(World&) {}            // input and interface events
  virtual void onPhysicsStep(World&, float) {}     // one fixed step
  virtual void onAfterPhysicsStep(World&) {}      // trigger and collision events
  virtual void onAfterUpdate(World&) {}           // tweens
  virtual void onDraw(World&) {}
  // An object (and every component on it) is about to be freed.
  virtual void onObjectDestroyed(World&, GameObject&) {}
  virtual void onComponentDestroyed(World&, Component&) {}
  virtual void onSceneLoaded(World&, const std::string& /*name*/) {}
  // An asynchronous load's scene, every step built, waits to become active
  // while a system is not ready for it (a little while at most): the renderer
  // takes it to the GPU meanwhile, so its first frame has nothing new to do.
  virtual bool readyForLoadedScene(World&) { return true; }
};

}  // namespace rh
