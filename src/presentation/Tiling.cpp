/*
 * Copies the lightmap index and scale-offset from the renderer on the same object, keeping the
 * stored values when there is none.
 */
#include "presentation/Tiling.h"

#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"

void Tiling::DrawGizmos() {
  auto* renderer = gameObject().getComponent<rh::MeshRenderer>();
  if (!renderer) return;
  LightMapIndexNumber = renderer->lightmapIndex;
  LightMapOffset = renderer->lightmapScaleOffset;
}
