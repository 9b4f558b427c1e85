#pragma once
// Marks a point of a path in the scene; the gizmo overlay draws it as a small
// red sphere.
#include "platform/engine/Component.h"

class PointHandler : public rh::Component {
  RH_COMPONENT(PointHandler)
 public:
  static constexpr float kGizmoRadius = 0.25f;
};
