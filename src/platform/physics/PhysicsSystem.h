#pragma once
// The physics of a world: rigid bodies, colliders, trigger volumes, contacts,
// ray casts and trains on the rails. Add one to the World before anything with
// a collider or a body is created:
//   world.addSystem(std::make_unique<rh::PhysicsSystem>());
//
// Each fixed step (0.02 s of scaled time) the rail guides move their trains,
// bodies moved by scripts and colliders whose objects moved are brought to
// their transforms, the dynamics advance, and dynamic bodies write their
// transforms back. A step in which something would travel farther than
// kMaxTravelPerSubstep is split into equal sub-steps, so nothing at least that
// thick passes through a trigger volume or a thin box unseen. Trigger enter
// and exit come from the exact overlap of the two shapes; collision begin when
// two solid shapes first touch. Both are delivered after the step to the
// enabled components of both objects (and of the objects of the bodies the
// colliders move with): onTriggerEnter(other), onTriggerExit(other),
// onCollisionBegin(collision). An enter or a collision is dropped once either
// collider has been destroyed; an exit always reaches the side still there,
// with the other collider possibly already destroyed: check
// other.isDestroyed() before keeping it.
//
// The same inputs give the same motion and events, step for step.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"
#include "platform/engine/World.h"
#include "platform/physics/RaycastHit.h"

namespace rh {

class Collider;
class GameObject;
class RailGuide;
class RailTrack;
class Rigidbody;

class PhysicsSystem : public System {
 public:
  static constexpr float kMaxTravelPerSubstep = 0.5f;
  static constexpr int kMaxSubsteps = 16;

  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  static PhysicsSystem* of(const World& world) { return world.system<PhysicsSystem>(); }
  const char* systemName() const override { return "physics"; }

  Vec3 gravity() const { return gravity_; }
  void setGravity(const Vec3& gravity);

  // The first solid (non-trigger) collider along the ray within maxDistance,
  // on a layer in layerMask.
  bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1000.f, uint32_t layerMask = kAllLayers);

  // Static colliders at or below `root` that move are brought to their new
  // places `perStep` a step, in the order they were added, instead of all at
  // the next step: for many moved at once where nothing will meet them for a
  // while. Each one moved costs the broadphase a removal, an insertion and a
  // search for what it now overlaps, and a step later a move back into its
  // tree of still things, so some sixty in one step are a frame's work. Until
  // its turn a collider is found at its old place, by bodies and rays alike.
  // The spreading ends at the first step with none of them left to bring
  // over, or at stopSpreadingMoves(), after which the next step brings the
  // rest at once. One root at a time: a second call replaces the first.
  void spreadMoves(const GameObject& root, int perStep);
  void stopSpreadingMoves();
  bool spreadingMoves() const;

  struct Stats {
    size_t colliders = 0;
    size_t bodies = 0;
    size_t contactPairs = 0;  // pairs touching or overlapping now
    int substeps = 0;         // in the last step
    uint64_t steps = 0;
  };
  Stats stats() const;

  void onPhysicsStep(World& world, float dt) override;
  void onAfterPhysicsStep(World& world) override;
  void onComponentDestroyed(World& world, Component& component) override;

  // ---- used by the physics components -------------------------------------
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void updateCollider(Collider& c);
  void addBody(Rigidbody& b);
  void removeBody(Rigidbody& b);
  void updateBody(Rigidbody& b);
  void updateBodyVelocity(Rigidbody& b);
  void addTrack(RailTrack& t);
  void removeTrack(RailTrack& t);
  const std::vector<RailTrack*>& tracks() const { return tracks_; }
  void addGuide(RailGuide& g);
  void removeGuide(RailGuide& g);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Vec3 gravity_{0, -9.81f, 0};
  std::vector<RailTrack*> tracks_;
  std::vector<RailGuide*> guides_;
  uint32_t nextGuideKey_ = 1;
};

}  // namespace rh
