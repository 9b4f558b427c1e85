#pragma once
// A blinking lamp on the interface: every `f_Targettimer` seconds the lamp
// steps through three phases; the image on the same object shows `_color2`
// for two of them and `_color1` for one.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"

class glowingA : public rh::Component {
  RH_COMPONENT(glowingA)
 public:
  int colorTag = 0;
  float f_timer = 0;
  float f_Targettimer = 0.5f;
  rh::MaterialPtr _MaterialForEnabled;  // kept for scenes that set it; nothing reads it
  rh::Color _color1{1, 1, 1, 1};
  rh::Color _color2{1, 0.2f, 0.2f, 1};

  void onUpdate() override;
};
