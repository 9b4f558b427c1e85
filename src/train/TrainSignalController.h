#pragma once
// A semaphore that clears by itself: while it counts, a timer runs, and once
// more than `mf_TargetTime` seconds have gone by the arm turns to clear (a
// half-second linear turn), the volume past the signal is switched off and
// the green glow shows for 5 s. Nothing turns it back to danger but scene
// content, through SetSignaltoRed(), which counts on from where it stopped.
#include <array>

#include "core/Enumerations.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/physics/Collider.h"

class TrainSignalController : public rh::Component {
  RH_COMPONENT(TrainSignalController)
 public:
  static void registerMethods(rh::Methods<TrainSignalController>& m);
  static constexpr float kArmSeconds = 0.5f;
  static constexpr float kGreenEffectSeconds = 5;

  rh::ObjectRef mg_signalIndicator;  // the arm, turned about its local X
  e_TRAIN_SIGNAL mCurrentSignal = e_TRAIN_SIGNAL::Red;
  float mf_Timer = 0;
  float mf_TargetTime = 100;
  bool mb_IsEnableUpdate = true;
  // [0] shows with red, [1] with green.
  std::array<rh::ObjectRef, 2> SignalEffect;
  float f_AngelRed = 0, f_AngleGreen = 90, f_AngleYellow = 45;
  rh::Ref<rh::Collider> _trainAlertExitCollider;

  void onStart() override;
  void onUpdate() override;
  void onCloned(const rh::CloneMap& map) override;

  void SetSignaltoGreen();
  void SetSignaltoRed();
  void disableEffect();

 private:
  void TurnArm(float x);
  static void Show(const rh::ObjectRef& o, bool shown);
};
