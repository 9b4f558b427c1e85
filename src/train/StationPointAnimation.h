#pragma once
// A marker that pulses where the train should stop: from the scene start its
// colour runs to _ToColor over _Time seconds and back, for ever. It tints the
// renderer on its object (its own copy of the material), and the marker
// glows in that colour, so it reads in the dark too.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class StationPointAnimation : public rh::Component {
  RH_COMPONENT(StationPointAnimation)
 public:
  static void registerMethods(rh::Methods<StationPointAnimation>& m);

  rh::Color _ToColor{1, 1, 1, 1};
  float _Time = 1;

  void onStart() override;
  // The tween's progress from the first colour (0) to _ToColor (1).
  void OnPulse(float t);

 private:
  rh::Color from_{1, 1, 1, 1};
};
