#pragma once
// Draws the world's cameras with OpenGL 3.3: the sky, lit and unlit surfaces
// with the sun, ambient light, lamps and distance fog, textures with scale and
// offset, static batches and static geometry. Needs a current GL context for
// every call.
//
// On a software rasteriser every vertex and every interpolated value costs
// time on one thread, so each surface is drawn by a program made for just what
// it uses (a texture, vertex colours, lighting, lamps, the fog's kind), and
// vertices carry only what their program reads: static batches are already in
// world space and leave out normals, colours or texture coordinates they do
// not need.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderScene.h"
#include "platform/render/ScreenShade.h"

namespace rh {

class GlTextureCache;
class MeshRenderer;
class RenderSettings;
class StaticGeometry;
struct MeshData;

struct SceneDrawStats {
  size_t cameras = 0;
  size_t drawCalls = 0;
  size_t triangles = 0;
  size_t culled = 0;
  size_t batches = 0;  // static batches drawn
  size_t uploaded = 0;  // pieces of static geometry taken to the GPU because they were in view
};

class GlSceneRenderer {
 public:
  explicit GlSceneRenderer(GlTextureCache& textures) : textures_(textures) {}
  ~GlSceneRenderer();
  GlSceneRenderer(const GlSceneRenderer&) = delete;
  GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

  // Compiles the shaders; false with the reason in `error`.
  bool init(std::string& error);
  // Takes the static geometry new to the scene to the GPU for at most
  // `seconds` (draw takes the pieces in view at once) and lets go of its
  // arrays; the number of pieces it took.
  size_t uploadNewGeometry(const RenderScene& scene, double seconds);
  // The same for pieces of a scene still being built, for at most `seconds`:
  // its first frame then has that much less to take. The pieces it took.
  size_t uploadAhead(const std::vector<StaticGeometry*>& pieces, double seconds);
  // A piece with geometry that is not on the GPU yet.
  bool waitsForUpload(const StaticGeometry& piece) const;
  // Every camera of the scene into the bound framebuffer of `size` pixels;
  // pieces of static geometry in view are taken to the GPU first.
  // `shade` lies over the picture (see ScreenShade).
  void draw(const RenderScene& scene, Vec2 size, const ScreenShade& shade = {});
  // Hands what is drawn so far to the driver after about this many triangles
  // (a draw call counting as kTrianglesPerDraw more), 0 for never. Where the
  // driver finishes each frame before it is shown (a software rasteriser
  // drawing into a window), its rasterising threads then start on the first
  // part of the frame while the rest is still handed over, instead of
  // waiting for all of it. Each hand-over costs the driver a pass over the
  // screen's tiles, so they are few.
  void handOffEvery(size_t triangles) { handOffEvery_ = triangles; }
  static constexpr size_t kTrianglesPerDraw = 50;
  static constexpr uint32_t kChunkTriangles = 32;
  const SceneDrawStats& stats() const { return stats_; }
  // Frees GPU copies of meshes, batches and static geometry that are gone.
  void sweep(const RenderScene& scene);
  // Frees the GPU copy of one piece of static geometry now.
  void forget(const StaticGeometry& geometry);

  // What a scene still being built will draw.
  struct Incoming {
    std::vector<const StaticGeometry*> geometry;  // drawn once taken to the GPU
    std::vector<const MeshRenderer*> renderers;
    bool lamps = false;  // a lamp lights it
    const RenderSettings* settings = nullptr;
  };
  // The driver makes the code for each combination of program, vertex layout,
  // texture and blending the first time something is drawn with it, which
  // takes a few milliseconds each from its disk cache and tens without: a
  // scene's first frame that meets them all at once stands still. This draws
  // each combination `scene` will need once, into one pixel in the corner of
  // the bound framebuffer (the interface draws over it), for about `seconds`
  // (at least one); how many are still to draw.
  size_t prepare(const Incoming& scene, double seconds);

 private:
  // What a vertex buffer holds besides positions.
  struct VertexFormat {
    bool normals = true, colors = true, uvs = true;
    bool quantized = false;  // positions as shorts across the mesh's box
    bool operator==(const VertexFormat&) const = default;
  };
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    unsigned indexType = 0;  // GL_UNSIGNED_SHORT where every index fits, else GL_UNSIGNED_INT
    size_t indexOffset = 0;  // in bytes, and the vertex the indices count from, in a shared buffer
    int baseVertex = 0;
    uint32_t pool = 0;  // the pieces' shared buffers it is drawn from, if any (its vao is theirs)
    VertexFormat format;
    uint64_t vertexRevision = 0, indexRevision = 0;
    std::weak_ptr<const MeshData> source;
    uint64_t revision = 0;  // the piece of static geometry it is a copy of, 0 for none
    Mat4 positionScale{1.f};  // from quantized positions back to the mesh's space
    // Copies of the mesh drawn instanced: a vertex array of their own, reading
    // the mesh's buffers and a buffer of per-copy matrices, pointed once. A
    // vertex array pointed afresh between draws makes the driver look for (and
    // at first make) other vertex shader code.
    unsigned instanceVao = 0, instanceVbo = 0;
    // A piece's triangles in runs of kChunkTriangles as they come, each with
    // the box round it in the piece's own space (and room for the rounding
    // of positions), so a piece partly in view draws only the runs that are:
    // the driver shades every vertex it is given, and a piece reaching out of
    // the view had most of its vertices out of it. Empty for a small piece.
    struct Chunk {
      uint32_t first = 0, count = 0;  // in indices, from the piece's first
      Bounds box;
    };
    std::vector<Chunk> chunks;
    Bounds box;  // round all of them
  };
  // The choices a surface program is made for.
  struct Variant {
    bool worldSpace = false;  // static batches: no model transform
    bool instanced = false;   // copies of one mesh, placed by per-instance matrices
    bool lit = false, colors = false, textured = false, lamps = false;
    bool vertexLit = false;  // lit by the sun and sky per vertex (no lamps, one-sided)
    int fogMode = 0;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
    int key() const {
      return (worldSpace ? 1 : 0) | (lit ? 2 : 0) | (colors ? 4 : 0) | (textured ? 8 : 0) | (lamps ? 16 : 0) |
             fogMode << 5 | (vertexLit ? 128 : 0) | (instanced ? 256 : 0);
    }
  };
  struct Surface {
    GlProgram program;
    Variant variant;
    uint64_t frame = 0;                 // the camera pass its frame uniforms were set for
    const Material* material = nullptr;  // whose uniforms it holds
  };
  // What every surface program of one camera pass shares.
  struct FrameUniforms {
    Mat4 viewProj{1.f};
    Mat4 invViewProj{1.f};
    Vec4 viewport{0, 0, 1, 1};  // x, y, 2 / width, 2 / height in pixels
    Vec3 eye{0, 0, 0};
    LightSet lights;
    int fogMode = 0;
    Vec3 fogParams{0, 0, 0};
    Vec3 fogColor{0, 0, 0};
  };

  void drawCamera(const RenderScene& scene, const Camera& camera, Vec2 size);
  // The chunks of piece `g` inside the view volume `clip` (projection, view
  // and the piece's model) as runs for glMultiDrawElementsBaseVertex, joined
  // where they adjoin; the triangles in them.
  size_t chunksInView(const GpuMesh& g, const Mat4& clip);
  // The frame's runs, each draw's from its firstRun.
  std::vector<int> runCounts_;
  std::vector<const void*> runOffsets_;
  std::vector<int> runBases_;
  void buildSkyDome();
  void drawSky(const Camera& camera, float aspect, const Material& sky, const LightSet& lights,
               const RenderSettings& settings);
  Surface* surfaceFor(const Variant& v);
  void useSurface(Surface& s);
  void setMaterial(Surface& s, const Material& m, unsigned texture);
  void bindVertexArray(unsigned vao);
  void setCulling(bool on);
  unsigned textureOf(const Material& m);
  GpuMesh* meshFor(const std::shared_ptr<const MeshData>& mesh, uint64_t revision);
  GpuMesh* batchFor(const StaticBatch& batch);
  size_t uploadPieces(const std::vector<StaticGeometry*>& pieces, std::chrono::steady_clock::time_point until);
  void releasePiece(GpuMesh& g);
  static int layoutOf(VertexFormat f) {
    return (f.normals ? 1 : 0) | (f.colors ? 2 : 0) | (f.uvs ? 4 : 0) | (f.quantized ? 8 : 0);
  }
  static VertexFormat formatFor(const StaticBatch& batch);
  static void prepareVertexArray(GpuMesh& g, VertexFormat format);
  // Attribute pointers of `format` into the bound array buffer, for the bound vertex array.
  static void pointAttributes(VertexFormat format);
  static void release(GpuMesh& g);
  // One combination for prepare.
  struct Pipeline {
    Variant variant;
    VertexFormat format;
    unsigned texture = 0;
    bool transparent = false, doubleSided = false, sky = false;
    bool mirrored = false;  // drawn with the other winding in front
    uint64_t key() const;
  };
  void addPipelines(const Incoming& scene);
  void drawPipeline(const Pipeline& p);

  GlTextureCache& textures_;
  ScreenShade shade_;  // laid over this frame's picture
  GlProgram sky_;  // the dome, coloured per vertex
  GlProgram sun_;  // the patch round the sun, coloured per pixel
  GpuMesh skyDome_, sunPatch_;
  std::string error_;  // why the last program variant failed to build
  std::map<int, std::unique_ptr<Surface>> surfaces_;
  unsigned emptyVao_ = 0;
  std::unordered_map<const MeshData*, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuMesh> batches_;
  // Copies of pieces of static geometry, drawn from a pool, side by side:
  // a frame reads hundreds of them, and a lookup by revision in a map of
  // nodes scattered over the heap missed the cache and the TLB each time.
  std::vector<GpuMesh> pieces_;
  std::vector<uint32_t> freePieces_;
  std::unordered_map<uint64_t, uint32_t> pieceSlots_;  // by the piece's revision
  // The copy of `piece`'s geometry, null if it has none.
  GpuMesh* pieceFor(const StaticGeometry& piece);
  uint32_t takePieceSlot(uint64_t revision);
  void dropPiece(uint32_t slot);
  // Buffers of pieces taken to the GPU together, freed with the last of them.
  struct GeometryPool {
    GpuMesh buffers;  // the vertex array and the two buffers every piece of the pool draws from
    size_t pieces = 0;
  };
  std::unordered_map<uint32_t, GeometryPool> pools_;
  uint32_t poolSerial_ = 0;
  std::vector<DrawItem> items_;
  // Renderers drawing the same mesh in the same material and handedness go
  // in one instanced draw: the first (nearest) of them stands for the group.
  struct InstanceGroup {
    size_t first = 0;  // into instanceData_, in instances
    size_t count = 0;
  };
  std::vector<int> groupOf_;  // per item: its group, or -1 for a draw of its own; -2 drawn with its group
  std::vector<InstanceGroup> groups_;
  std::vector<float> instanceData_;  // a model and a normal matrix per instance
  void groupInstances(size_t firstTransparent);
  // One draw of a camera pass, as prepareDraws works it out for the items.
  struct Draw {
    size_t item = 0;  // in items_
    Surface* surface = nullptr;
    unsigned texture = 0;
    GpuMesh* mesh = nullptr;
    const InstanceGroup* group = nullptr;  // drawn instanced
    unsigned vao = 0, indexType = 0;
    int indexCount = 0, baseVertex = 0;
    size_t indexOffset = 0;
    uint32_t firstRun = 0, runCount = 0;  // some chunks of a piece, else all of it
    size_t triangles = 0;
    bool placed = false;  // sets the model (and normal) matrix
    Mat4 model{1.f};
    glm::mat3 normal{1.f};
  };
  std::vector<Draw> draws_;
  void prepareDraws(const LightSet& lights);
  // Binds the instanced vertex array of `g` (made the first time) with
  // `count` instances from `data` in its buffer.
  void bindInstances(GpuMesh& g, const float* data, size_t count);
  SceneDrawStats stats_;
  FrameUniforms frame_;
  uint64_t frameSerial_ = 0;
  size_t handOffEvery_ = 0;
  size_t handedSince_ = 0;  // triangles (and draws) given since the last hand-over
  // GL state as last set here, so unchanged state is not set again.
  Surface* current_ = nullptr;
  const Material* boundMaterial_ = nullptr;
  unsigned boundTexture_ = 0;
  unsigned boundVao_ = 0;
  int culling_ = -1;  // unknown
  // What prepare has drawn (the driver keeps the code for as long as the
  // programs live), and what it found still to draw.
  std::unordered_set<uint64_t> prepared_;
  std::vector<Pipeline> toPrepare_;
  std::unordered_map<const MeshData*, bool> coloured_;  // meshes with a vertex not plain white
  std::map<int, GpuMesh> preparingMeshes_;              // one triangle over the screen, by vertex layout
};

}  // namespace rh
