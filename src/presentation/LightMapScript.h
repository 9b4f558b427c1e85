#pragma once
// Baked lighting for scenery made at run time (a pattern of track built after
// the scene was lit): the lighting textures it brings are appended to the
// scene's list, and every renderer recorded here is pointed at its own
// texture in the new list with its own scale and offset.
//
// The record is filled from the scene's Tiling markers when the gizmo overlay
// is drawn with FillData set.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace rh {
class MeshRenderer;
}

class LightMapScript : public rh::Component {
  RH_COMPONENT(LightMapScript)
 public:
  struct RendererInfo {
    rh::Ref<rh::MeshRenderer> renderer;
    int lightmapIndex = 0;
    rh::Vec4 lightmapOffsetScale{1, 1, 0, 0};
  };

  bool FillData = false;
  std::vector<RendererInfo> J_renderer;
  std::vector<std::string> J_Lightmap;  // lighting textures, by picture name

  void onCreate() override;
  void DrawGizmos();

  static void ApplyLights(const std::vector<RendererInfo>& infos, int lightmapOffsetIndex);
};
