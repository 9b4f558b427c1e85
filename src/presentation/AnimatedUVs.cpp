/*
 * Accumulates an offset from direction, speed and frame time; it keeps advancing while the
 * renderer is disabled, though the material is then left alone.
 */
#include "presentation/AnimatedUVs.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"

void AnimatedUVs::onLateUpdate() {
  uvOffset += uvAnimationDirection * (world().time().deltaTime * uvSpeed);
  auto* renderer = gameObject().getComponent<rh::MeshRenderer>();
  if (renderer && renderer->enabled()) renderer->material().setTextureOffset(rh::Material::kMainTex, uvOffset);
}
