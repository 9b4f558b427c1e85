#pragma once
// The entry and exit animation of one interface element of a pop-up: it comes
// in from a side by `distance` reference units to where the scene put it,
// optionally growing from nothing and fading in, and goes back out the same
// way. The rest position is taken when the scene starts.
//
// These animations run on real time, so a pop-up that freezes the game (the
// pause) still plays them to the end.
#include <cstdint>

#include "core/Enumerations.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenRequest.h"

class ElementMover : public rh::Component {
  RH_COMPONENT(ElementMover)
 public:
  // The side the element comes in from; a distance of 0 keeps it in place.
  eMOVE_MODE _moveMode = eMOVE_MODE::Up;
  float distance = 600;
  bool scale = false;
  bool fade = false;
  float duration = 0.4f;
  float delay = 0;
  float reverseDelay = 0;
  rh::Ease ease = rh::Ease::EaseOutBack;
  rh::Ease reverseEase = rh::Ease::EaseInBack;
  rh::LoopType loop = rh::LoopType::None;

  void onStart() override;

  void PlayEntry();
  void PlayExit();
  // Where the scene put the element (its local position).
  rh::Vec3 restPosition() const { return rest_; }

 private:
  void TakeRest();
  rh::Vec3 OutsidePosition() const;
  void ApplyAlpha(float alpha);

  bool hasRest_ = false;
  rh::Vec3 rest_{0, 0, 0};
  rh::Vec3 restScale_{1, 1, 1};
  rh::Color restColor_{1, 1, 1, 1};
};
