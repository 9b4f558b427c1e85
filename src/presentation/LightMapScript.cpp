/*
 * Joins this object's lightmaps to the scene's list and points the recorded renderers at them.
 * onCreate does that from the stored record; DrawGizmos refills the record from the Tiling
 * objects.
 */
#include "presentation/LightMapScript.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "presentation/Tiling.h"

void LightMapScript::onCreate() {
  if (J_renderer.empty()) return;
  auto* settings = world().findObjectOfType<rh::RenderSettings>(true);
  if (!settings) return;
  std::vector<std::string> lightmaps = settings->lightmaps;
  // The list's length before appending is the offset: with 3 scene textures, a recorded index of 1
  // becomes 4.
  const int n = static_cast<int>(lightmaps.size());
  lightmaps.insert(lightmaps.end(), J_Lightmap.begin(), J_Lightmap.end());
  ApplyLights(J_renderer, n);
  settings->lightmaps = std::move(lightmaps);
}

void LightMapScript::ApplyLights(const std::vector<RendererInfo>& infos, int lightmapOffsetIndex) {
  for (const RendererInfo& info : infos) {
    rh::MeshRenderer* r = info.renderer.get();
    // A record whose renderer is gone is skipped without affecting the others.
    if (!r) continue;
    r->lightmapIndex = lightmapOffsetIndex + info.lightmapIndex;
    r->lightmapScaleOffset = info.lightmapOffsetScale;
  }
}

void LightMapScript::DrawGizmos() {
  if (!FillData) return;
  std::vector<RendererInfo> infos;
  for (Tiling* t : world().findObjectsOfType<Tiling>(true)) {
    auto* r = t->gameObject().getComponent<rh::MeshRenderer>();
    if (!r) continue;
    infos.push_back({r, r->lightmapIndex, r->lightmapScaleOffset});
  }
  J_renderer = std::move(infos);
  // Clearing the flag makes this a single capture, though the overlay calls here on every rebuild.
  FillData = false;
}
