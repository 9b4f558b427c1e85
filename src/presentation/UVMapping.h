#pragma once
// Scrolls a material's texture along x and/or y at its own speed per axis.
// The material is the one set on the component, or, when none is, a copy of
// its renderer's own; with both axes off the material is never touched.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"

class UVMapping : public rh::Component {
  RH_COMPONENT(UVMapping)
 public:
  rh::MaterialPtr _Material;
  float mf_XSpeed = 0;
  float mf_YSpeed = 0;
  bool mb_IsXMovement = false;
  bool mb_IsYMovement = false;
  rh::Vec2 Val{0, 0};

  void onStart() override;
  void onUpdate() override;
};
