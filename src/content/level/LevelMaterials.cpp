/*
 * Builds the set of materials a level's meshes share, mostly from fixed colours. Two small helpers
 * make the plain and the self-lit ones, and the environment reaches only the sky. The names matter
 * beyond display: MeshBins tells materials apart by name, so two sharing one would land in the
 * same bin.
 */
#include "content/level/LevelMaterials.h"

#include <memory>

namespace {

rh::MaterialPtr lit(const char* name, rh::Color c) { return std::make_shared<rh::Material>(name, c); }

rh::MaterialPtr unlit(const char* name, rh::Color c, rh::Color emission) {
  auto m = std::make_shared<rh::Material>(name, c);
  m->shader = rh::ShaderKind::Unlit;
  m->emission = emission;
  return m;
}

}  // namespace

LevelMaterials LevelMaterials::make(const EnvironmentInfo& env) {
  LevelMaterials m;
  m.painted = lit("Painted", {1, 1, 1, 1});
  m.ground = lit("Ground", {1, 1, 1, 1});
  m.steel = lit("Steel", {0.62f, 0.6f, 0.58f, 1});
  m.water = lit("Water", {0.26f, 0.45f, 0.58f, 1});
  m.water->emission = {0.04f, 0.08f, 0.12f, 1};
  m.glass = lit("Glass", {0.17f, 0.22f, 0.28f, 1});
  m.glass->emission = {0.05f, 0.07f, 0.09f, 1};
  m.glow = unlit("LampGlow", {1.f, 0.96f, 0.8f, 1}, {0.3f, 0.28f, 0.2f, 1});
  m.redGlow = unlit("RedGlow", {0.95f, 0.12f, 0.08f, 1}, {0.2f, 0.02f, 0.0f, 1});
  m.greenGlow = unlit("GreenGlow", {0.2f, 1.f, 0.38f, 1}, {0.02f, 0.2f, 0.05f, 1});
  m.amberGlow = unlit("AmberGlow", {1.f, 0.72f, 0.12f, 1}, {0.25f, 0.15f, 0.f, 1});
  m.halo = unlit("Halo", {1, 1, 1, 0.35f}, {0, 0, 0, 1});
  m.halo->transparent = true;
  m.halo->doubleSided = true;
  m.lampPool = unlit("LampPool", {1, 1, 1, 1}, {0, 0, 0, 1});
  m.lampPool->transparent = true;
  m.sky = std::make_shared<rh::Material>("Sky");
  m.sky->shader = rh::ShaderKind::Sky;
  m.sky->skyTop = env.skyTop;
  m.sky->skyHorizon = env.skyHorizon;
  // Below the horizon the sky is six parts fog colour to four parts green: a fog red of 0.8 gives
  // 0.8 * 0.6 + 0.3 * 0.4 = 0.6.
  m.sky->skyGround = rh::Color::lerp(env.fogColor, {0.3f, 0.4f, 0.25f, 1}, 0.4f);
  m.sky->sunColor = env.sunColor;
  return m;
}
