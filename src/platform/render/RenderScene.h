#pragma once
// What the renderer needs from the world in one frame, without any GL: the
// cameras in drawing order, the renderers each camera sees (frustum, culling
// mask and per-layer cull distances), the static batches and pieces of static
// geometry, the lights and the scene's settings. Pointers it hands out are good for the current frame.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/StaticBatcher.h"

namespace rh {

class Camera;
class Light;
class Material;
class MeshRenderer;
class RenderSettings;
class StaticGeometry;
class World;
struct MeshData;

struct DrawItem {
  const MeshRenderer* renderer = nullptr;  // a single renderer, or
  const StaticBatch* batch = nullptr;      // a batch (already in world space), or
  const StaticGeometry* geometry = nullptr;  // a piece of static geometry
  const Material* material = nullptr;
  Mat4 model{1.f};
  float distance = 0;  // camera to the nearest point of the bounds
  bool mirrored = false;
};

struct CullStats {
  size_t candidates = 0;         // renderers, batches and pieces looked at
  size_t drawn = 0;
  size_t culledByMask = 0;
  size_t culledByDistance = 0;   // beyond the layer's cull distance
  size_t culledByFrustum = 0;
  size_t triangles = 0;
};

// The lights that reach one camera's view.
struct LightSet {
  static constexpr int kMaxLamps = 8;
  struct Lamp {
    Vec3 position{0, 0, 0};
    Vec3 radiance{0, 0, 0};
    float range = 0;
    Vec3 direction{0, 0, 1};  // spot lamps
    float spotCosine = -1;    // cos(half cone angle); -1 for point lamps
  };
  Vec3 ambient{0, 0, 0};
  bool hasSun = false;
  Vec3 sunDirection{0, -1, 0};  // the way the light travels
  Vec3 sunRadiance{0, 0, 0};
  int lampCount = 0;
  std::array<Lamp, kMaxLamps> lamps{};
};

class RenderScene {
 public:
  // Collects this frame's cameras, renderers, lights and settings, and brings
  // the static batches up to date.
  void gather(World& world);
  // Forget every batch (a new scene).
  void reset();

  // Enabled cameras on active objects, in increasing depth (ties: creation order).
  const std::vector<Camera*>& cameras() const { return cameras_; }
  RenderSettings* settings() const { return settings_; }
  const StaticBatcher& batcher() const { return batcher_; }
  StaticBatcher& batcher() { return batcher_; }
  // Every piece of static geometry in the world, switched off and inactive
  // ones too: all of them keep their GPU copies.
  const std::vector<StaticGeometry*>& allGeometry() const { return geometry_; }

  // The opaque items nearest first, then the transparent ones farthest first.
  // Returns the index of the first transparent item.
  size_t cull(const Camera& camera, float aspect, std::vector<DrawItem>& out, CullStats* stats = nullptr) const;
  LightSet lightsFor(const Camera& camera) const;
  // The sun that lights the scene and the sky's disc; null without one.
  const Light* sun() const { return sun_; }

 private:
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> dynamic_;
  std::vector<MeshRenderer*> static_;
  std::vector<StaticGeometry*> geometry_;
  std::vector<Light*> lights_;
  const Light* sun_ = nullptr;
  RenderSettings* settings_ = nullptr;
  StaticBatcher batcher_;
};

}  // namespace rh
