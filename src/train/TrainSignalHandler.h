#pragma once
// A signal in play, on its alert volume. The player's engine entering the
// alert volume turns it red; the other train reaching its clearing point
// (AITrainSignalHandler) turns it green and switches off the volume past the
// signal, whose entry costs the player the signal penalty while it is on.
//
//   start (the scene's aspect) --alert--> Red --other train clears--> Green
//
// The lamps show the aspect; the two effect objects (a glow around the red
// and the green lamp) show as it changes, the green one for 5 s.
#include <array>

#include "core/Enumerations.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/physics/Collider.h"

class TrainSignalHandler : public rh::Component {
  RH_COMPONENT(TrainSignalHandler)
 public:
  static void registerMethods(rh::Methods<TrainSignalHandler>& m);
  static constexpr float kGreenEffectSeconds = 5;

  e_TRAIN_SIGNAL mCurrentSignal = e_TRAIN_SIGNAL::Red;
  // [0] shows with red, [1] with green.
  std::array<rh::ObjectRef, 2> SignalEffect;
  rh::ObjectRef mg_signalRed;
  rh::ObjectRef mg_signalGreen;
  rh::Ref<rh::Collider> _trainAlertEntryCollider;
  rh::Ref<rh::Collider> _trainAlertExitCollider;
  rh::Ref<rh::Collider> AISignalCollider;

  void onStart() override;
  void onCloned(const rh::CloneMap& map) override;

  void SetSignalToRed();
  void SetSignalToGreen();
  void OnTrainPassedToGreenSignal() { SetSignalToRed(); }
  // For a stretch of track used again: red, no lamp lit, every volume on.
  void _AITrainSignalReset();

 private:
  rh::Sequence ieRequestToSignalEffectOff(float offTime);
  void Show(const rh::ObjectRef& o, bool shown);
};
