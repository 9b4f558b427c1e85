#pragma once
// Slide-in: every time its panel is shown it flies in from one side, by
// `defaultValue` world units, to where it rests. The rest position is taken
// the first time the panel is shown (or whenever it still reads as the
// origin), so showing it again mid-flight restarts from the same place.
#include "core/Enumerations.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class MoveEffectHandler : public rh::Component {
  RH_COMPONENT(MoveEffectHandler)
 public:
  eMOVE_MODE _moveMode = eMOVE_MODE::Up;
  float moveTime = 0.5f;
  float moveDelay = 0;
  float defaultValue = 1000;
  rh::Vec3 _InitialPosition{0, 0, 0};

  void onEnable() override;
};
