#pragma once
// The brake button and the reverse button: one component, told apart by
// isReverse. Both act while the finger is down (press and release, not taps):
// the brake holds while its button is held; a flip into reverse brakes while
// the reverse button is held; a flip back to forward brakes for 0.5 s
// whatever the finger does.
#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class TrainBreakScript : public rh::Component {
  RH_COMPONENT(TrainBreakScript)
 public:
  static void registerMethods(rh::Methods<TrainBreakScript>& m);

  // false: the brake button; true: the reverse button.
  bool isReverse = false;
  // The reverse button's sprite: [0] while in reverse, [1] while forward.
  std::array<std::string, 2> ReverseButtons;
  // Shown while the train is in reverse.
  rh::ObjectRef reverseIndication;
  // The half-second brake after a return to forward is running; shared by
  // both buttons.
  static inline bool waitForbreak = false;

  void onStart() override;
  void onPointerDown(const rh::PointerEvent& e) override;
  void onPointerUp(const rh::PointerEvent& e) override;
  void onCloned(const rh::CloneMap& map) override;

  // The end of the brake pulse.
  void pickup();

 private:
  void Brake();
  void Reverse();
  void ShowSprite(size_t index);
};
