#pragma once
// Drives the player's train. Once a frame, after the frame's updates, the
// director's throttle becomes a torque about each driven wheel's own axle and
// the physics rolls the wheels and the train. From the first driven wheel it
// measures the speed shown to the player (the speed read-out: |v|^2 / 5,
// truncated), it notices the stop inside a station's stop volume, it switches
// the engine body's constraints with the level's state, and it slides the
// doors, switches the lamps and frees the bodies after a crash.
//
// The speed limit is only a number the read-out and the XP compare with; it
// does not hold the train back.
//
// The train template sets the public fields below (the level builder fills
// them for each train); the rest is the script's own state, public for the
// trace and the tests.
#include <vector>

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"

class TrainCollisionHandler;

// The four sliding leaves of one door position: left front, left back, right
// front, right back.
struct Doors {
  rh::ObjectRef _DoorLF;
  rh::ObjectRef _DoorLB;
  rh::ObjectRef _DoorRF;
  rh::ObjectRef _DoorRB;
};

class TrainMovementScript : public rh::Component {
  RH_COMPONENT(TrainMovementScript)
 public:
  static TrainMovementScript* Instance();
  static void registerMethods(rh::Methods<TrainMovementScript>& m);

  // ---- set by the train template ---------------------------------------------
  // The engine's trigger dispatcher: it says when the engine is inside a
  // station-stop volume.
  rh::Ref<TrainCollisionHandler> _scrEngineColliderScript;
  // The engine car's body: its drag holds the train at stations, its
  // constraints follow the level's state; the camera looks at it.
  rh::Ref<rh::Rigidbody> _EngineRigidBody;
  // Torque scale K: the torque about each driven wheel's axle at full
  // throttle, once the eased torque has caught up (mass x distance^2 / s^2;
  // on the rails it pushes the train with K / wheel radius).
  int _iConstantForMoveVelocity = 0;
  // Top speed, in read-out units: no drive torque at or above top speed x
  // throttle.
  float _fMaxSpeedOfTrain = 0;
  // Cap on each wheel body's angular velocity, radians per second (the
  // wheels take it when the scene starts, see TrainWheelsScript); on the
  // rails it also caps the speed at cap x wheel radius units/s.
  float maxAngularVelocity = 50;
  // Sideways and lengthways slide of a door leaf when it opens, local units.
  float _fDoorOpenXVal = 0;
  float _fDoorOpenZVal = 0;
  // Seconds a door slide takes.
  float doorOpenTimer = 0.5f;
  // The driven wheel bodies; the first one is also the speed probe.
  std::vector<rh::Ref<rh::Rigidbody>> _WheelRigidBodys;
  std::vector<rh::Ref<rh::Light>> _TrainLights;
  // One point per door on each side, where passengers get on and off.
  std::vector<rh::ObjectRef> _LeftSideDoorPoints;
  std::vector<rh::ObjectRef> _RightSideDoorPoints;
  std::vector<Doors> _CompartmentDoors;
  // Bodies set free after a crash.
  std::vector<rh::Ref<rh::Rigidbody>> _rigidBodiesToRemoveConsrtrain;

  // ---- the script's state ------------------------------------------------------
  // Posted limit in read-out units (60 once the scene has started).
  int m_iSpeedLimiterValue = 25;
  // Speed in read-out units: always a whole number.
  float m_fTrainSpeed = 0;
  // Torque given to each driven wheel in the last frame, before the
  // direction's sign; it eases toward fTrainMaximumTorque.
  float _fTrainMoveVelocity = 0;
  float fTrainMaximumTorque = 0;
  // The ease rate (per second) used in the last frame.
  float dragSpeed = 0.001f;
  // Speed above which no drive torque is applied.
  float currentMaxSpeed = 0;
  // The director's brake flag, as taken this frame.
  bool ISBreak = false;
  // Which constraints the engine body has: true none, false the vertical
  // position frozen.
  bool ISKinematic = false;

  // The engine car's body, or null.
  rh::Rigidbody* EngineRigidBody() const { return _EngineRigidBody.get(); }

  void onStart() override;
  void onLateUpdate() override;
  void onCloned(const rh::CloneMap& map) override;

  // A new posted limit, shown on the HUD.
  void ResetSpeedLimiterValues(int SpeedLimit);
  void SetDataInStart();
  // Linear drag of the engine body: 100 holds the train at a station, 0 lets
  // it go.
  void RequestToRigiDrag(float _dragAmount);
  // Each leaf slides out and apart from wherever it is now; the doors are not
  // tracked as open or shut, so opening twice slides them twice as far.
  void OpenDoor();
  void CloseDoor();
  void SetLights(bool isVisible);
  // After a crash: the listed bodies lose their constraints and leave the
  // rails.
  void OnCollisionDisableLimits();

  // The speed read-out of a velocity: |v|^2 / 5, truncated toward zero.
  static float SpeedOf(const rh::Rigidbody& probe);

 private:
  void UpdateConstraints();
  void Drive();
  void CheckForStationStop();
  void SlideDoors(float sign);

  // Where each leaf's last slide is taking it.
  struct LeafSlide {
    rh::ObjectRef leaf;
    rh::Vec3 target{0, 0, 0};
    uint64_t tween = 0;
  };
  std::vector<LeafSlide> slides_;
};
