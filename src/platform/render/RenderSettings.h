#pragma once
// A scene's lighting environment: ambient light, distance fog and the sky.
// One per scene (the first active one found is used); a scene without one is
// drawn with the defaults below and no fog.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

namespace rh {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings : public Component {
  RH_COMPONENT(RenderSettings)
 public:
  Color ambientLight{0.36f, 0.38f, 0.44f, 1};
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;  // exponential modes
  float fogStartDistance = 0;  // linear mode
  float fogEndDistance = 300;
  // A material with ShaderKind::Sky; null draws the camera's background colour.
  MaterialPtr skybox;
  // The scene's baked lighting textures, by picture name. Renderers point
  // into this list with their lightmapIndex; the list is bookkeeping kept for
  // objects placed at run time and is not drawn.
  std::vector<std::string> lightmaps;
  // The sun; when unset, the brightest enabled directional light.
  Ref<Light> sun;

  // How much of the surface colour survives the fog at `distance` (1 = clear).
  float fogFactor(float distance) const;

  // The first active settings of the current world, else null.
  static RenderSettings* active();
};

}  // namespace rh
