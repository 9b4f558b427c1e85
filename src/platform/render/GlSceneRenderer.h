#pragma once
// Draws the world's cameras with OpenGL 3.3: the sky, lit and unlit surfaces
// with the sun, ambient light, lamps and distance fog, textures with scale and
// offset, static batches. Needs a current GL context for every call.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderScene.h"

namespace rh {

class GlTextureCache;
class RenderSettings;
struct MeshData;

struct SceneDrawStats {
  size_t cameras = 0;
  size_t drawCalls = 0;
  size_t triangles = 0;
  size_t culled = 0;
  size_t batches = 0;  // static batches drawn
};

class GlSceneRenderer {
 public:
  explicit GlSceneRenderer(GlTextureCache& textures) : textures_(textures) {}
  ~GlSceneRenderer();
  GlSceneRenderer(const GlSceneRenderer&) = delete;
  GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

  // Compiles the shaders; false with the reason in `error`.
  bool init(std::string& error);
  // Every camera of the scene into the bound framebuffer of `size` pixels.
  void draw(const RenderScene& scene, Vec2 size);
  const SceneDrawStats& stats() const { return stats_; }
  // Frees GPU copies of meshes and batches that are gone.
  void sweep(const RenderScene& scene);

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    unsigned indexType = 0;  // GL_UNSIGNED_SHORT where every index fits, else GL_UNSIGNED_INT
    uint64_t vertexRevision = 0, indexRevision = 0;
    std::weak_ptr<const MeshData> source;
  };
  void drawCamera(const RenderScene& scene, const Camera& camera, Vec2 size);
  void drawSky(const Camera& camera, float aspect, const Material& sky, const LightSet& lights,
               const RenderSettings& settings);
  void setFrameUniforms(const Camera& camera, float aspect, const RenderScene& scene, const LightSet& lights);
  void setMaterial(const Material& m);
  GpuMesh* meshFor(const std::shared_ptr<const MeshData>& mesh);
  GpuMesh* batchFor(const StaticBatch& batch);
  static void uploadVertices(GpuMesh& g, const MeshData& mesh);
  static void uploadIndices(GpuMesh& g, const std::vector<uint32_t>& indices, size_t vertexCount);
  static void release(GpuMesh& g);

  GlTextureCache& textures_;
  GlProgram surface_, sky_;
  unsigned emptyVao_ = 0;
  std::unordered_map<const MeshData*, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuMesh> batches_;
  std::vector<DrawItem> items_;
  SceneDrawStats stats_;
  const Material* boundMaterial_ = nullptr;
};

}  // namespace rh
