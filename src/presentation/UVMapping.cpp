/*
 * Keeps a running texture offset in Val, which is seeded from the material at start, advanced by
 * frame time and written back.
 */
#include "presentation/UVMapping.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"

void UVMapping::onStart() {
  if (!_Material) {
    if (auto* renderer = gameObject().getComponent<rh::MeshRenderer>()) {
      renderer->material();  // this renderer's own copy, so the scroll stays here
      _Material = renderer->sharedMaterial;
    }
  }
  // Scrolling on from the offset already set avoids a jump at the first update.
  if (_Material) Val = _Material->textureOffset(rh::Material::kMainTex);
}

void UVMapping::onUpdate() {
  if (!_Material || !(mb_IsXMovement || mb_IsYMovement)) return;
  const float dt = world().time().deltaTime;
  // A speed of 0.5 over a 0.02 second frame adds 0.01.
  if (mb_IsXMovement) Val.x += mf_XSpeed * dt;
  if (mb_IsYMovement) Val.y += mf_YSpeed * dt;
  _Material->setTextureOffset(rh::Material::kMainTex, Val);
}
