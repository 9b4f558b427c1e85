/*
 * Clears the attached camera's per-layer cull distances first, so that only layers 9, 11, 21 and
 * 31 end up non-zero.
 */
#include "cameras/MenuCameraRenderer.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"

void MenuCameraRenderer::onStart() {
  auto* camera = getComponent<rh::Camera>();
  if (!camera) return;
  camera->layerCullDistances.fill(0);
  for (auto [layer, distance] : {std::pair{9, 150.f}, {11, 250.f}, {21, 500.f}, {31, 752.f}})
    camera->layerCullDistances[static_cast<size_t>(layer)] = distance;
}
