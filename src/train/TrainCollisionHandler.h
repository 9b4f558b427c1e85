#pragma once
// The player train's one dispatcher of the track's trigger volumes, on the
// engine (IsEngine) and on each car. The engine's instance reads the volume's
// TriggerPropertiesForTrain (or, on a tutorial volume, its
// InstructionTriggerScript) on entry and exit and calls the part of the game
// that owns the kind: the train motion for limits, the director for horn
// zones, switches, stations, signals, cameras, tunnels and weather, and the
// volume's own companion (signal, barrier gate, traffic start). Volumes that
// work once switch themselves off here: tutorial cards, AICarStart,
// TrainSignalAlert and AICharacterStart (collider off), Horn (hidden on exit),
// HornGateClose (its gate disarms), StationStop (off once left or stopped in).
//
// Every instance, engine or car, watches for a collision with something
// tagged _sObstacleTag while the level is driven: the crash frees the train's
// bodies, plays the crash, bursts the particle template at the impact, gives
// the obstacle a heavy body to knock about, marks the spot for the crash
// camera ("LevelFailedCameraView") and fails the level.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/physics/Collider.h"

class TriggerPropertiesForTrain;

class TrainCollisionHandler : public rh::Component {
  RH_COMPONENT(TrainCollisionHandler)
 public:
  static constexpr float kObstacleMass = 500;
  static constexpr const char* kCrashViewName = "LevelFailedCameraView";

  // The instance that started last.
  static inline rh::Ref<TrainCollisionHandler> mee;

  // Only the instance on the engine dispatches trigger volumes.
  bool IsEngine = false;
  // True while the engine is inside a station-stop volume; the train motion
  // reads and clears it when the train comes to rest there.
  bool mb_IsStationTriggered = false;
  // The record of the volume entered or left last.
  rh::Ref<TriggerPropertiesForTrain> _TriggerScript;
  // The station-stop volume the engine is inside, or none.
  rh::Ref<rh::Collider> _cCollider;
  std::string _sObstacleTag = "Obstacle";
  // The crash effect, copied to the point of impact.
  rh::ObjectRef _Particle;

  void onStart() override;
  void onTriggerEnter(rh::Collider& other) override;
  void onTriggerExit(rh::Collider& other) override;
  void onCollisionBegin(const rh::Collision& collision) override;
  void onCloned(const rh::CloneMap& map) override;

  // Switches the recorded station-stop volume off.
  void DisableCollider();
  void CreateParticleOnCollision(const rh::Vec3& pos);
  // The level is lost.
  void lFailCall();

 private:
  void OnTutorialVolume(rh::Collider& volume);
};
