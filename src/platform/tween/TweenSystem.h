#pragma once
// Runs tweens after every frame's updates (the tween phase of World::tick).
//
// A tween starts counting time in the frame after it was requested, waits out
// its delay, then plays its passes. Scaled tweens stop while the time scale
// is 0; unscaled ones keep going. A tween ends quietly with its object (no
// callbacks); stopping one leaves the object where the tween had put it.
// When a tween's first pass begins it takes over from any other running tween
// of the same object that drives the same thing (position, rotation, scale or
// colour) on a shared axis: the newest motion wins.
//
// Tweens keep running while their object is inactive.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/System.h"
#include "platform/tween/TweenRequest.h"

namespace rh {

class World;
class GameObject;

class TweenSystem final : public System {
 public:
  using Id = uint64_t;

  explicit TweenSystem(World& world);
  ~TweenSystem() override;

  // The world's tween system, added when it has none yet.
  static TweenSystem& install(World& world);
  static TweenSystem* of(const World& world);

  const char* systemName() const override { return "tween"; }

  // Starts a tween. Returns 0, with a warning, when the request cannot run
  // (no live target, an empty path, nothing to colour).
  Id start(const TweenRequest& request);
  // Keeps a request, with its group id, for playGroup; it does not run now.
  bool prepare(const TweenRequest& request);
  // Starts a fresh copy of every prepared tween of the group whose object is
  // alive. Returns how many started.
  size_t playGroup(std::string_view group);
  size_t preparedCount() const { return prepared_.size(); }

  // Stopped tweens stay where they are and call nothing.
  bool stop(Id id);
  size_t stopAll(const GameObject& object);
  bool hasTween(const GameObject& object) const;
  bool isRunning(Id id) const;
  size_t runningCount() const;

  void onAfterUpdate(World& world) override;
  void onObjectDestroyed(World& world, GameObject& object) override;

 private:
  struct Running;
  void begin(Running& t);
  void apply(Running& t, GameObject& target, float progress);
  void sweep();

  World& world_;
  std::vector<std::unique_ptr<Running>> tweens_;
  std::vector<TweenRequest> prepared_;
  Id nextId_ = 1;
  bool updating_ = false;
};

}  // namespace rh
