#pragma once
// Pop-in: every time its object is shown it grows from nothing to its full
// size. An animator on the panel (a looping pulse, say) is held off while the
// panel grows, so the two do not fight over the scale, and let go again when
// the growth ends.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/MethodTable.h"

class ScaleEffectHandler : public rh::Component {
  RH_COMPONENT(ScaleEffectHandler)
 public:
  static void registerMethods(rh::Methods<ScaleEffectHandler>& m);

  rh::Ref<rh::Component> myAnimator;  // may be unset
  float scaleTime = 0.4f;
  float scaleDelay = 0;
  rh::Vec3 myVector{0, 0, 0};  // kept for scenes that set it; nothing reads it

  void onEnable() override;
  // Called by the pop-in tween when it ends.
  void TweenComplete();
};
