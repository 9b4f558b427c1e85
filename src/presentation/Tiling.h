#pragma once
// Records the baked lighting its renderer was given, so a copy of the object
// placed at run time can be given the same (see LightMapScript).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class Tiling : public rh::Component {
  RH_COMPONENT(Tiling)
 public:
  int LightMapIndexNumber = -1;
  rh::Vec4 LightMapOffset{1, 1, 0, 0};

  // Called when the gizmo overlay is drawn: reads the renderer's values.
  void DrawGizmos();
};
