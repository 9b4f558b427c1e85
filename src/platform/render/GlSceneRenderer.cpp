#include "platform/render/GlSceneRenderer.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <unordered_set>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/StaticGeometry.h"

namespace rh {
namespace {

// A time budget's end, `seconds` from now.
std::chrono::steady_clock::time_point deadlineIn(double seconds) {
  return std::chrono::steady_clock::now() +
         std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

// The surface shaders, cut down by the variant's switches (see Variant).
// On a software rasteriser the pixel shader is most of a frame, so what can
// be worked out per vertex is:
// - the fog, from the vertex's distance: across one triangle the fog changes
//   too little to see the difference, and a pixel no longer has to find its
//   world position, its distance and an exponential;
// - the light of the sun and the sky (VERTEX_LIT) on faces that are flat
//   shaded and one-sided anyway;
// - and so, on surfaces without a texture, the finished colour (SHADED): the
//   pixel shader only writes what it is handed.
// Lamps, whose pools of light are smaller than a face, and two-sided faces,
// lit from whichever side is seen, are lit per pixel.
constexpr const char* kSurfaceVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
#if INSTANCED
// Many copies of one mesh in one draw, each placed by its own matrices.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
#define uModel aModel
#define uNormalMatrix aNormalMatrix
#elif !WORLD_SPACE
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#endif
#if LIT
layout(location = 1) in vec3 aNormal;
#endif
#if COLORS
layout(location = 2) in vec4 aColor;
#endif
#if SHADED
uniform vec4 uColor;
uniform vec3 uEmission;
out vec4 vShade;  // the finished colour
#elif VERTEX_LIT
out vec4 vShade;  // the vertex colour times its light
#else
#if LIT
out vec3 vNormal;
#endif
#if COLORS
out vec4 vColor;
#endif
#endif
#if FOG_MODE != 0 && !SHADED
out float vFog;
#endif
#if TEXTURED
layout(location = 3) in vec2 aUv;
uniform vec4 uUvScaleOffset;
out vec2 vUv;
#endif
void main() {
#if WORLD_SPACE
  vec4 w = vec4(aPos, 1.0);
#else
  vec4 w = uModel * vec4(aPos, 1.0);
#endif
#if LIT
#if WORLD_SPACE
  vec3 normal = aNormal;
#else
  vec3 normal = uNormalMatrix * aNormal;
#endif
#endif
#if COLORS
  vec4 color = aColor;
#else
  vec4 color = vec4(1.0);
#endif
#if FOG_MODE != 0
  float fog = fogFactor(length(w.xyz - uEye));
#endif
#if SHADED
  vec4 base = uColor * color;
#if LIT
  vec3 c = shoulder(base.rgb * sunAndSky(normalize(normal))) + uEmission;
#else
  vec3 c = base.rgb + uEmission;
#endif
#if FOG_MODE != 0
  c = mix(uFogColor, c, fog);
#endif
  // Per vertex: the shade is linear, so it interpolates the same.
  vShade = vec4(shaded(c), base.a);
#elif VERTEX_LIT
  vShade = vec4(color.rgb * sunAndSky(normalize(normal)), color.a);
#else
#if LIT
  vNormal = normal;
#endif
#if COLORS
  vColor = color;
#endif
#endif
#if FOG_MODE != 0 && !SHADED
  vFog = fog;
#endif
#if TEXTURED
  vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
#endif
  gl_Position = uViewProj * w;
}
)";

constexpr const char* kSurfaceFs = R"(
#if SHADED
in vec4 vShade;
out vec4 fragColor;
void main() { fragColor = vShade; }
#else
const int kMaxLamps = 8;
uniform vec4 uColor;
uniform vec3 uEmission;
#if LAMPS
// The pixel's world position comes back from its depth instead of being
// interpolated: every value passed from the vertices costs the single
// threaded triangle setup time and memory for each triangle.
uniform mat4 uInvViewProj;
uniform vec4 uViewport;  // x, y, 2 / width, 2 / height
vec3 worldPosition() {
  vec4 ndc = vec4((gl_FragCoord.xy - uViewport.xy) * uViewport.zw - 1.0, gl_FragCoord.z * 2.0 - 1.0, 1.0);
  vec4 w = uInvViewProj * ndc;
  return w.xyz / w.w;
}
#endif
#if VERTEX_LIT
in vec4 vShade;
#else
#if LIT
in vec3 vNormal;
#endif
#if COLORS
in vec4 vColor;
#endif
#endif
#if FOG_MODE != 0
in float vFog;
#endif
#if LAMPS
uniform int uLampCount;
uniform vec4 uLampPosRange[kMaxLamps];
uniform vec3 uLampColor[kMaxLamps];
uniform vec4 uLampSpot[kMaxLamps];
#endif
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
out vec4 fragColor;

void main() {
#if LAMPS
  vec3 world = worldPosition();
#endif
  vec4 base = uColor;
#if VERTEX_LIT
  base *= vShade;
#elif COLORS
  base *= vColor;
#endif
#if TEXTURED
  base *= texture(uTex, vUv);
#endif
  vec3 c = base.rgb;
#if VERTEX_LIT
  c = shoulder(c);
#elif LIT
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 light = sunAndSky(n);
#if LAMPS
  for (int i = 0; i < uLampCount; ++i) {
    vec3 toLamp = uLampPosRange[i].xyz - world;
    float d = length(toLamp);
    float x = d / uLampPosRange[i].w;
    if (x >= 1.0) continue;
    vec3 l = toLamp / max(d, 1e-4);
    float edge = 1.0 - x * x;
    float att = edge * edge / (1.0 + 25.0 * x * x);
    if (uLampSpot[i].w > -1.0) {
      float cd = dot(-l, uLampSpot[i].xyz);
      att *= smoothstep(uLampSpot[i].w, mix(uLampSpot[i].w, 1.0, 0.2), cd);
    }
    // Lamps light a little around the corner, so a pool of light reads on rough ground.
    light += uLampColor[i] * att * (0.25 + 0.75 * max(dot(n, l), 0.0));
  }
#endif
  c = shoulder(c * light);
#endif
  c += uEmission;
#if FOG_MODE != 0
  c = mix(uFogColor, c, vFog);
#endif
  fragColor = vec4(shaded(c), base.a);
}
#endif
)";

// What both stages may use: the light of the sun and the sky on a unit
// normal, the fog, and the soft shoulder that keeps bright colours shaded.
constexpr const char* kSurfaceCommon = R"(
#if LIT
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;  // black without a sun
// Sky above, ground below: faces turned up catch more of the ambient light.
vec3 sunAndSky(vec3 n) {
  return uAmbient * mix(0.7, 1.15, 0.5 + 0.5 * n.y) + uSunColor * max(dot(n, -uSunDir), 0.0);
}
#endif
#if FOG_MODE != 0
uniform vec3 uEye;
uniform vec3 uFogParams;  // density, start, end
uniform vec3 uFogColor;
// How much of a surface at distance `d` the fog leaves to see.
float fogFactor(float d) {
#if FOG_MODE == 1
  float span = uFogParams.z - uFogParams.y;
  return span > 0.0 ? clamp((uFogParams.z - d) / span, 0.0, 1.0) : (d >= uFogParams.z ? 0.0 : 1.0);
#elif FOG_MODE == 2
  return exp(-uFogParams.x * d);
#else
  float x = uFogParams.x * d;
  return exp(-x * x);
#endif
}
#endif
// A shade over the whole screen, worked into the colour (see ScreenShade):
// the colour as the frame buffer would hold it (clamped), under the shade.
// Without a shade a colour is left as it is, so what lies between two
// vertices is clamped per pixel as before.
uniform float uShadeKeep;
uniform vec3 uShadeAdd;
vec3 shaded(vec3 c) { return uShadeKeep < 1.0 ? min(c, 1.0) * uShadeKeep + uShadeAdd : c; }
// A soft shoulder instead of a hard clip: a white roof in full sun keeps
// its shading instead of flattening into one white patch.
vec3 shoulder(vec3 c) {
  vec3 over = max(c - 0.8, 0.0);
  return min(c, 0.8) + over / (1.0 + over * 5.0);
}
)";

// The sky: its colour for a view direction. Most of the sky is a smooth
// gradient, so a dome carries it from its vertices and each pixel only writes
// what it is handed; the sun's disc and tight halo are smaller than the
// dome's faces, so a patch round the sun works them out per pixel.
constexpr const char* kSkyCommon = R"(
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform int uHasSun;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec2 uSunDisc;  // cosines of the disc's solid core and of its rim
uniform int uFog;
uniform vec3 uFogColor;
uniform float uShadeKeep;  // a shade over the whole screen (see ScreenShade)
uniform vec3 uShadeAdd;
// A colour as the frame buffer would hold it (clamped), under the shade.
// Without a shade a colour is left as it is, so what lies between two
// vertices is clamped per pixel as before.
vec3 shaded(vec3 c) { return uShadeKeep < 1.0 ? min(c, 1.0) * uShadeKeep + uShadeAdd : c; }
// `tight`: with the sun's disc and the halo close round it, which only the
// sun's patch draws: at the dome's vertices they would spill across its faces.
vec3 skyColour(vec3 dir, bool tight) {
  float h = dir.y;
  vec3 c = h >= 0.0 ? mix(uHorizon, uTop, sqrt(h) * (1.1 - 0.1 * h)) : mix(uHorizon, uGround, sqrt(sqrt(-h)));
  if (uHasSun != 0) {
    float cosAngle = max(dot(dir, -uSunDir), 0.0);
    float disc = smoothstep(uSunDisc.y, uSunDisc.x, cosAngle);
    // A tight halo round the disc and a broad brightening of that side of the sky.
    // The 400th power by squaring: a software rasteriser's exp2 and log2 are
    // long polynomials.
    float c2 = cosAngle * cosAngle, c4 = c2 * c2, c8 = c4 * c4, c16 = c8 * c8;
    float c128 = c16 * c16 * c16 * c16 * c16 * c16 * c16 * c16;
    float halo = (tight ? c128 * c128 * c128 * c16 * 0.45 : 0.0) + c8 * 0.14;
    c = mix(c + uSunColor * halo, min(uSunColor * 1.25 + 0.15, vec3(1.0)), tight ? disc : 0.0);
  }
  // Distant fog hides the line where the ground meets the sky.
  if (uFog != 0) c = mix(c, uFogColor, (1.0 - smoothstep(0.0, 0.18, abs(h))) * 0.85);
  return c;
}
)";

constexpr const char* kSkyVs = R"(
layout(location = 0) in vec3 aDir;  // from the eye, not necessarily of unit length
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform float uRadius;
uniform mat3 uBasis;  // turns the sun's patch to face the sun
uniform int uSunInDome;  // no patch: the dome draws the sun too, as best it can
#if PER_PIXEL
out vec3 vRay;
#else
out vec3 vColour;
#endif
void main() {
  vec3 dir = uBasis * aDir;
#if PER_PIXEL
  vRay = dir;
#else
  vColour = shaded(skyColour(normalize(dir), uSunInDome != 0));
#endif
  // Drawn with the depth range at the far end: it shades only the pixels
  // nothing else covered, whatever its own distance.
  gl_Position = uViewProj * vec4(uEye + dir * uRadius, 1.0);
}
)";

constexpr const char* kSkyFs = R"(
#if PER_PIXEL
in vec3 vRay;
#else
in vec3 vColour;
#endif
out vec4 fragColor;
void main() {
#if PER_PIXEL
  fragColor = vec4(shaded(skyColour(normalize(vRay), true)), 1.0);
#else
  fragColor = vec4(vColour, 1.0);
#endif
}
)";

std::string skySource(const char* body, bool perPixel) {
  return std::string("#version 330 core\n#define PER_PIXEL ") + (perPixel ? "1\n" : "0\n") + kSkyCommon + body;
}

// The dome's rings, as the sine of their elevation: close together at the
// horizon, where the gradient's roots are steepest, so the colour between
// two rings strays from the exact one by less than a step of 8 bits. The
// dome stops 11.5 degrees below the horizon: the land covers everything
// under that from any camera a level has, and every pixel of the dome is
// rasterised and tested against the depth, hidden or not (half a million a
// frame for that part). What is left below, seen past the land's edge from
// high up or on a page without land, is cleared to the colour of the lowest
// ring (see skyBelowDome).
constexpr float kSkyRings[] = {-0.2f,  -0.16f, -0.12f, -0.06f, -0.025f, -0.01f, -0.003f, -0.0008f, 0.f,
                               0.003f, 0.01f,  0.02f,  0.035f, 0.055f,  0.08f,  0.11f,   0.15f,    0.2f,
                               0.26f,  0.33f,  0.42f,  0.52f,  0.63f,   0.75f,  0.87f,   1.f};

// Every face of the dome costs the rasteriser the blocks along its edges
// once more, covered or not: as few as keep the broad brightening round the
// sun within two steps of 8 bits outside the sun's patch.
constexpr int kSkySegments = 24;
// The patch worked out per pixel reaches this far from the sun's centre
// (radians): past it the tight halo is below a step of 8 bits.
constexpr float kSunPatch = 0.2f;

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// A unit vector in GL_INT_2_10_10_10_REV, read back as normalized signed values.
uint32_t packNormal(const Vec3& n) {
  auto q = [](float v) {
    return static_cast<uint32_t>(static_cast<int32_t>(std::lround(std::clamp(v, -1.f, 1.f) * 511.f))) & 0x3ffu;
  };
  return q(n.x) | q(n.y) << 10 | q(n.z) << 20;
}

bool isWhite(const VertexColor& c) { return c == VertexColor(); }

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The sky's colour at the dome's lowest ring, as skyColour works it out
// without the sun's brightening.
Vec3 skyBelowDome(const Material& sky) {
  const float t = std::sqrt(std::sqrt(-kSkyRings[0]));
  return glm::mix(rgb(sky.skyHorizon), rgb(sky.skyGround), t);
}

// Writes vertices into one interleaved buffer of the given format: the
// position as three floats, or as three shorts across a box (`quantizeIn`),
// then the normal (4 bytes), the colour (4 bytes) and the texture coordinates
// (two floats), each only if the format has it.
class VertexWriter {
 public:
  VertexWriter(bool normals, bool colors, bool uvs, size_t count, const Bounds* quantizeIn = nullptr)
      : normals_(normals), colors_(colors), uvs_(uvs), quantized_(quantizeIn != nullptr),
        stride_(strideOf(normals, colors, uvs, quantized_)) {
    if (quantizeIn) {
      centre_ = quantizeIn->center();
      scale_ = quantizeScale(*quantizeIn);
    }
    bytes_.resize(count * stride_);
  }
  static size_t strideOf(bool normals, bool colors, bool uvs, bool quantized) {
    return (quantized ? 8 : 12) + (normals ? 4 : 0) + (colors ? 4 : 0) + (uvs ? 8 : 0);
  }
  // Half the box's size on each axis, never zero: a short of 32767 reaches the box's side.
  static Vec3 quantizeScale(const Bounds& box) { return glm::max(box.extents(), Vec3(1e-4f)); }
  void add(const Vec3& p, const Vec3& n, const Color& c, const Vec2& uv) {
    uint8_t* at = bytes_.data() + written_ * stride_;
    if (quantized_) {
      const Vec3 q = glm::clamp((p - centre_) / scale_, Vec3(-1.f), Vec3(1.f)) * 32767.f;
      const int16_t s[4] = {static_cast<int16_t>(std::lround(q.x)), static_cast<int16_t>(std::lround(q.y)),
                            static_cast<int16_t>(std::lround(q.z)), 0};
      std::memcpy(at, s, 8);
      at += 8;
    } else {
      std::memcpy(at, &p, 12);
      at += 12;
    }
    if (normals_) {
      const uint32_t packed = packNormal(n);
      std::memcpy(at, &packed, 4);
      at += 4;
    }
    if (colors_) {
      const uint8_t rgba[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
      std::memcpy(at, rgba, 4);
      at += 4;
    }
    if (uvs_) std::memcpy(at, &uv, 8);
    ++written_;
  }
  void upload() const {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes_.size()), bytes_.data(), GL_STATIC_DRAW);
  }
  // Room for `count` more vertices after those written, quantized across
  // `box` (a quantizing writer): several pieces share one buffer.
  void extend(size_t count, const Bounds& box) {
    centre_ = box.center();
    scale_ = quantizeScale(box);
    bytes_.resize((written_ + count) * stride_);
  }
  size_t written() const { return written_; }

 private:
  bool normals_, colors_, uvs_, quantized_;
  size_t stride_;
  Vec3 centre_{0, 0, 0}, scale_{1, 1, 1};
  size_t written_ = 0;
  std::vector<uint8_t> bytes_;
};

// Indices as 16-bit values where every vertex is in reach of one, else 32-bit.
class IndexWriter {
 public:
  IndexWriter(size_t vertexCount, size_t indexCount) : shorts_(vertexCount <= 65536) {
    if (shorts_)
      shorts_data_.reserve(indexCount);
    else
      ints_.reserve(indexCount);
  }
  void add(uint32_t i) {
    if (shorts_)
      shorts_data_.push_back(static_cast<uint16_t>(i));
    else
      ints_.push_back(i);
  }
  // Uploads to the bound element buffer; the GL index type.
  unsigned upload(int& count) const {
    if (shorts_) {
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts_data_.size() * sizeof(uint16_t)),
                   shorts_data_.data(), GL_STATIC_DRAW);
      count = static_cast<int>(shorts_data_.size());
      return GL_UNSIGNED_SHORT;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ints_.size() * sizeof(uint32_t)), ints_.data(),
                 GL_STATIC_DRAW);
    count = static_cast<int>(ints_.size());
    return GL_UNSIGNED_INT;
  }

 private:
  bool shorts_;
  std::vector<uint16_t> shorts_data_;
  std::vector<uint32_t> ints_;
};

// Every vertex of `m` into `vw` (unit normals, white and (0, 0) where the mesh
// has none), then uploaded to the bound array buffer.
void writeMesh(const MeshData& m, VertexWriter& vw) {
  for (size_t i = 0; i < m.positions.size(); ++i) {
    Vec3 nrm = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
    const float len = glm::length(nrm);
    if (len > 0) nrm /= len;
    vw.add(m.positions[i], nrm, i < m.colors.size() ? Color(m.colors[i]) : Color{},
           i < m.uvs.size() ? m.uvs[i] : Vec2(0, 0));
  }
  vw.upload();
}

// The triangles of `m` (its vertices in order when it has no indices) into
// the bound element buffer; the GL index type.
unsigned uploadIndices(const MeshData& m, int& count) {
  const size_t n = m.positions.size();
  const size_t total = (m.indices.empty() ? n : m.indices.size()) / 3 * 3;
  IndexWriter iw(n, total);
  for (size_t i = 0; i < total; ++i) iw.add(m.indices.empty() ? static_cast<uint32_t>(i) : m.indices[i]);
  return iw.upload(count);
}

std::string variantSource(const char* body, bool worldSpace, bool instanced, bool lit, bool vertexLit, bool colors,
                          bool textured, bool lamps, int fogMode) {
  std::string s = "#version 330 core\n";
  auto define = [&s](const char* name, int v) { s += "#define " + std::string(name) + " " + std::to_string(v) + "\n"; };
  define("WORLD_SPACE", worldSpace);
  define("INSTANCED", instanced);
  define("LIT", lit);
  define("VERTEX_LIT", lit && vertexLit);
  define("SHADED", !textured && !lamps && (!lit || vertexLit));
  define("COLORS", colors);
  define("TEXTURED", textured);
  define("LAMPS", lamps);
  define("FOG_MODE", fogMode);
  return s + kSurfaceCommon + body;
}

}  // namespace

GlSceneRenderer::~GlSceneRenderer() {
  for (auto& [k, g] : meshes_) release(g);
  for (auto& [k, g] : batches_) release(g);
  for (auto& [k, p] : pools_) release(p.buffers);
  for (auto& [k, g] : preparingMeshes_) release(g);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  release(skyDome_);
  release(sunPatch_);
}

bool GlSceneRenderer::init(std::string& error) {
  if (!sky_.build(skySource(kSkyVs, false), skySource(kSkyFs, false), error) ||
      !sun_.build(skySource(kSkyVs, true), skySource(kSkyFs, true), error))
    return false;
  buildSkyDome();
  // The most general surface programs, lit per pixel and per vertex: if they
  // build, every cut-down one does.
  Variant all;
  all.lit = all.colors = all.textured = all.lamps = true;
  all.fogMode = 1;
  Variant vertexLit = all;
  vertexLit.lamps = false;
  vertexLit.vertexLit = true;
  if (!surfaceFor(all) || !surfaceFor(vertexLit)) {
    error = error_;
    return false;
  }
  // A scene may never need either, and each program keeps its compiled form.
  surfaces_.clear();
  current_ = nullptr;
  glGenVertexArrays(1, &emptyVao_);
  return true;
}

GlSceneRenderer::Surface* GlSceneRenderer::surfaceFor(const Variant& v) {
  auto it = surfaces_.find(v.key());
  if (it != surfaces_.end()) return it->second.get();
  auto s = std::make_unique<Surface>();
  s->variant = v;
  const std::string vs = variantSource(kSurfaceVs, v.worldSpace, v.instanced, v.lit, v.vertexLit, v.colors, v.textured,
                                       v.lamps, v.fogMode);
  const std::string fs = variantSource(kSurfaceFs, v.worldSpace, v.instanced, v.lit, v.vertexLit, v.colors, v.textured,
                                       v.lamps, v.fogMode);
  if (!s->program.build(vs, fs, error_)) {
    Log::error("a surface shader does not build: " + error_);
    surfaces_[v.key()] = nullptr;  // not tried again
    return nullptr;
  }
  s->program.use();
  if (v.textured) s->program.set("uTex", 0);
  current_ = nullptr;
  Surface* raw = s.get();
  surfaces_[v.key()] = std::move(s);
  return raw;
}

void GlSceneRenderer::release(GpuMesh& g) {
  if (g.instanceVao) glDeleteVertexArrays(1, &g.instanceVao);
  if (g.instanceVbo) glDeleteBuffers(1, &g.instanceVbo);
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ibo) glDeleteBuffers(1, &g.ibo);
  g = GpuMesh{};
}

void GlSceneRenderer::prepareVertexArray(GpuMesh& g, VertexFormat f) {
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  pointAttributes(f);
  g.format = f;
}

void GlSceneRenderer::pointAttributes(VertexFormat f) {
  const auto stride = static_cast<GLsizei>(VertexWriter::strideOf(f.normals, f.colors, f.uvs, f.quantized));
  size_t offset = 0;
  auto at = [&offset](size_t size) {
    const void* p = reinterpret_cast<const void*>(offset);
    offset += size;
    return p;
  };
  glEnableVertexAttribArray(0);
  if (f.quantized)
    glVertexAttribPointer(0, 3, GL_SHORT, GL_TRUE, stride, at(8));
  else
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(12));
  if (f.normals) {
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride, at(4));
  } else {
    glDisableVertexAttribArray(1);
  }
  if (f.colors) {
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(4));
  } else {
    glDisableVertexAttribArray(2);
  }
  if (f.uvs) {
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(8));
  } else {
    glDisableVertexAttribArray(3);
  }
}

GlSceneRenderer::GpuMesh* GlSceneRenderer::meshFor(const std::shared_ptr<const MeshData>& mesh, uint64_t revision) {
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end()) {
    if (it->second.source.lock() == mesh && it->second.vertexRevision == revision) return &it->second;
    release(it->second);  // a new mesh where a freed one lived, or this one rewritten
    meshes_.erase(it);
  }
  GpuMesh& g = meshes_[mesh.get()];
  g.source = mesh;
  g.vertexRevision = revision;
  const MeshData& m = *mesh;
  const size_t n = m.positions.size();
  // Any material may draw this mesh, so it keeps normals and texture
  // coordinates; colours only when some vertex is not plain white.
  VertexFormat f;
  f.colors = std::any_of(m.colors.begin(), m.colors.begin() + static_cast<std::ptrdiff_t>(std::min(n, m.colors.size())),
                         [](const VertexColor& c) { return !isWhite(c); });
  prepareVertexArray(g, f);
  {
    VertexWriter vw(f.normals, f.colors, f.uvs, n);
    writeMesh(m, vw);
  }
  g.indexType = uploadIndices(m, g.indexCount);
  boundVao_ = g.vao;
  return &g;
}

size_t GlSceneRenderer::uploadNewGeometry(const RenderScene& scene, double seconds) {
  return uploadPieces(scene.allGeometry(), deadlineIn(seconds));
}

size_t GlSceneRenderer::uploadAhead(const std::vector<StaticGeometry*>& pieces, double seconds) {
  return uploadPieces(pieces, deadlineIn(seconds));
}

bool GlSceneRenderer::waitsForUpload(const StaticGeometry& piece) const {
  return piece.mesh() && !pieceSlots_.count(piece.revision());
}

GlSceneRenderer::GpuMesh* GlSceneRenderer::pieceFor(const StaticGeometry& piece) {
  const uint32_t slot = piece.gpuSlot();
  if (slot < pieces_.size() && pieces_[slot].revision == piece.revision() && piece.revision() != 0)
    return &pieces_[slot];
  auto it = pieceSlots_.find(piece.revision());
  return it != pieceSlots_.end() ? &pieces_[it->second] : nullptr;
}

uint32_t GlSceneRenderer::takePieceSlot(uint64_t revision) {
  uint32_t slot = 0;
  if (!freePieces_.empty()) {
    slot = freePieces_.back();
    freePieces_.pop_back();
  } else {
    slot = static_cast<uint32_t>(pieces_.size());
    pieces_.emplace_back();
  }
  pieceSlots_[revision] = slot;
  return slot;
}

void GlSceneRenderer::dropPiece(uint32_t slot) {
  GpuMesh& g = pieces_[slot];
  pieceSlots_.erase(g.revision);
  releasePiece(g);  // leaves it empty, its revision 0
  freePieces_.push_back(slot);
}

// The pieces taken in one go share a vertex and an index buffer per vertex
// format, and one vertex array that is pointed at them once. A vertex array
// pointed afresh at every draw is handled by the driver in another way after
// a few draws, which its vertex shader code is made for anew; and a buffer of
// each of a level's thousands of pieces was thousands of allocations.
size_t GlSceneRenderer::uploadPieces(const std::vector<StaticGeometry*>& pieces,
                                     std::chrono::steady_clock::time_point until) {
  struct Taken {
    uint32_t slot;
    GpuMesh mesh;
  };
  struct Pool {
    std::unique_ptr<VertexWriter> vertices;
    std::vector<uint8_t> indices;
    std::vector<Taken> pieces;
  };
  std::map<int, Pool> pools;  // by vertex format
  std::unordered_set<uint64_t> taken;
  size_t n = 0;
  for (StaticGeometry* piece : pieces) {
    const MeshData* mesh = piece->mesh();
    if (!mesh || pieceSlots_.count(piece->revision()) || !taken.insert(piece->revision()).second) continue;
    if (n > 0 && std::chrono::steady_clock::now() >= until) break;
    const MeshData& m = *mesh;
    const size_t count = m.positions.size();
    // Nothing else will ever be read from this mesh, so the data decides what
    // the buffer keeps: colours and texture coordinates only where they vary.
    // Positions go as shorts across the piece's box (millimetres over a cell),
    // which the model matrix of its draw scales back.
    VertexFormat f;
    f.colors = std::any_of(m.colors.begin(), m.colors.end(), [](const VertexColor& c) { return !isWhite(c); });
    f.uvs = std::any_of(m.uvs.begin(), m.uvs.end(), [](const Vec2& uv) { return uv != Vec2(0, 0); });
    f.quantized = true;
    Pool& pool = pools[layoutOf(f)];
    const Bounds& box = piece->localBounds();
    if (!pool.vertices) pool.vertices = std::make_unique<VertexWriter>(f.normals, f.colors, f.uvs, 0, &box);
    Taken t{takePieceSlot(piece->revision()), {}};
    GpuMesh& g = t.mesh;
    g.revision = piece->revision();
    g.format = f;
    g.positionScale = glm::translate(Mat4(1.f), box.center()) * glm::scale(Mat4(1.f), VertexWriter::quantizeScale(box));
    g.baseVertex = static_cast<int>(pool.vertices->written());
    pool.vertices->extend(count, box);
    for (size_t i = 0; i < count; ++i) {
      Vec3 nrm = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
      const float len = glm::length(nrm);
      if (len > 0) nrm /= len;
      pool.vertices->add(m.positions[i], nrm, i < m.colors.size() ? Color(m.colors[i]) : Color{},
                         i < m.uvs.size() ? m.uvs[i] : Vec2(0, 0));
    }
    // Each piece's indices count from its own first vertex: shorts wherever they reach.
    const size_t total = (m.indices.empty() ? count : m.indices.size()) / 3 * 3;
    const bool shorts = count <= 65536;
    const size_t size = shorts ? 2 : 4;
    std::vector<uint8_t>& bytes = pool.indices;
    bytes.resize((bytes.size() + size - 1) / size * size);
    g.indexOffset = bytes.size();
    bytes.resize(bytes.size() + total * size);
    for (size_t i = 0; i < total; ++i) {
      const uint32_t index = m.indices.empty() ? static_cast<uint32_t>(i) : m.indices[i];
      if (shorts) {
        const auto v = static_cast<uint16_t>(index);
        std::memcpy(bytes.data() + g.indexOffset + i * 2, &v, 2);
      } else {
        std::memcpy(bytes.data() + g.indexOffset + i * 4, &index, 4);
      }
    }
    g.indexCount = static_cast<int>(total);
    g.indexType = shorts ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    if (total > 3 * kChunkTriangles) {
      const Vec3 step = VertexWriter::quantizeScale(box) / 32767.f;
      g.box = {box.min - step, box.max + step, box.empty};
      for (uint32_t first = 0; first < total; first += 3 * kChunkTriangles) {
        GpuMesh::Chunk c;
        c.first = first;
        c.count = static_cast<uint32_t>(std::min<size_t>(3 * kChunkTriangles, total - first));
        for (uint32_t i = first; i < first + c.count; ++i)
          c.box.encapsulate(m.positions[m.indices.empty() ? i : m.indices[i]]);
        c.box.min -= step;
        c.box.max += step;
        g.chunks.push_back(c);
      }
    }
    piece->uploaded(t.slot);
    pool.pieces.push_back(std::move(t));
    ++n;
  }
  for (auto& [layout, pool] : pools) {
    const uint32_t id = ++poolSerial_;
    GeometryPool& gp = pools_[id];
    GpuMesh& buffers = gp.buffers;
    prepareVertexArray(buffers, pool.pieces.front().mesh.format);
    pool.vertices->upload();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(pool.indices.size()), pool.indices.data(),
                 GL_STATIC_DRAW);
    gp.pieces = pool.pieces.size();
    for (Taken& t : pool.pieces) {
      t.mesh.vao = buffers.vao;
      t.mesh.pool = id;
      pieces_[t.slot] = std::move(t.mesh);
    }
  }
  if (n) {
    boundVao_ = 0;
    glBindVertexArray(0);
  }
  return n;
}

void GlSceneRenderer::releasePiece(GpuMesh& g) {
  auto it = pools_.find(g.pool);
  if (it != pools_.end() && --it->second.pieces == 0) {
    GpuMesh& buffers = it->second.buffers;
    if (boundVao_ == buffers.vao) boundVao_ = 0;
    release(buffers);
    pools_.erase(it);
  }
  g = GpuMesh{};
}

GlSceneRenderer::VertexFormat GlSceneRenderer::formatFor(const StaticBatch& b) {
  VertexFormat f;
  f.normals = !b.material->unlit();
  f.uvs = b.material->textureImage || !b.material->texture.empty();
  f.colors = false;
  for (const StaticBatch::Member& m : b.members)
    if (std::any_of(m.mesh->colors.begin(), m.mesh->colors.end(), [](const VertexColor& c) { return !isWhite(c); })) {
      f.colors = true;
      break;
    }
  return f;
}

GlSceneRenderer::GpuMesh* GlSceneRenderer::batchFor(const StaticBatch& b) {
  GpuMesh& g = batches_[b.serial];
  // A material may gain a texture or lighting after the batch was written;
  // then it is written again with what the material now reads.
  const bool wantsNormals = !b.material->unlit() && !g.format.normals;
  const bool wantsUvs = (b.material->textureImage || !b.material->texture.empty()) && !g.format.uvs;
  if (!g.vao || g.vertexRevision != b.vertexRevision || wantsNormals || wantsUvs) {
    const VertexFormat f = formatFor(b);
    prepareVertexArray(g, f);
    VertexWriter vw(f.normals, f.colors, f.uvs, b.vertexCount);
    b.forEachVertex([&vw](const Vec3& p, const Vec3& n, const Color& c, const Vec2& uv) { vw.add(p, n, c, uv); });
    vw.upload();
    g.vertexRevision = b.vertexRevision;
    g.indexRevision = 0;
    boundVao_ = g.vao;
  }
  if (g.indexRevision != b.indexRevision) {
    bindVertexArray(g.vao);
    IndexWriter iw(b.vertexCount, b.drawIndexCount);
    b.forEachTriangle([&iw](uint32_t i0, uint32_t i1, uint32_t i2) {
      iw.add(i0);
      iw.add(i1);
      iw.add(i2);
    });
    g.indexType = iw.upload(g.indexCount);
    g.indexRevision = b.indexRevision;
  }
  return &g;
}

void GlSceneRenderer::forget(const StaticGeometry& geometry) {
  auto it = pieceSlots_.find(geometry.revision());
  if (it != pieceSlots_.end()) dropPiece(it->second);
}

void GlSceneRenderer::sweep(const RenderScene& scene) {
  coloured_.clear();  // its meshes may be gone, and their addresses taken again
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  auto keepOnly = [this](std::unordered_map<uint64_t, GpuMesh>& copies, const std::unordered_set<uint64_t>& live) {
    for (auto it = copies.begin(); it != copies.end();) {
      if (!live.count(it->first)) {
        if (it->second.pool)
          releasePiece(it->second);
        else
          release(it->second);
        it = copies.erase(it);
      } else {
        ++it;
      }
    }
  };
  std::unordered_set<uint64_t> live;
  for (const auto& b : scene.batcher().batches()) live.insert(b->serial);
  keepOnly(batches_, live);
  live.clear();
  for (const StaticGeometry* g : scene.allGeometry()) live.insert(g->revision());
  for (uint32_t slot = 0; slot < pieces_.size(); ++slot)
    if (pieces_[slot].revision != 0 && !live.count(pieces_[slot].revision)) dropPiece(slot);
  boundVao_ = 0;
  glBindVertexArray(0);
}

void GlSceneRenderer::draw(const RenderScene& scene, Vec2 size, const ScreenShade& shade) {
  stats_ = {};
  handedSince_ = 0;
  shade_ = shade;
  // The interface drawer changes programs, textures and culling in between.
  current_ = nullptr;
  boundMaterial_ = nullptr;
  boundTexture_ = 0;
  boundVao_ = 0;
  culling_ = -1;
  glEnable(GL_SCISSOR_TEST);
  for (const Camera* camera : scene.cameras()) drawCamera(scene, *camera, size);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
  glBindVertexArray(0);
  boundVao_ = 0;
}

void GlSceneRenderer::useSurface(Surface& s) {
  if (current_ != &s) {
    s.program.use();
    current_ = &s;
  }
  if (s.frame == frameSerial_) return;
  s.frame = frameSerial_;
  s.material = nullptr;
  GlProgram& p = s.program;
  const FrameUniforms& f = frame_;
  p.set("uViewProj", f.viewProj);
  p.set("uShadeKeep", shade_.keep);
  p.set("uShadeAdd", shade_.add);
  if (s.variant.fogMode != 0 || s.variant.lamps) {
    p.set("uEye", f.eye);
    p.set("uInvViewProj", f.invViewProj);
    p.set("uViewport", f.viewport);
  }
  if (s.variant.lit) {
    p.set("uAmbient", f.lights.ambient);
    p.set("uSunDir", f.lights.sunDirection);
    p.set("uSunColor", f.lights.hasSun ? f.lights.sunRadiance : Vec3(0, 0, 0));
  }
  if (s.variant.lamps) {
    const LightSet& lights = f.lights;
    Vec4 posRange[LightSet::kMaxLamps];
    Vec3 color[LightSet::kMaxLamps];
    Vec4 spot[LightSet::kMaxLamps];
    for (int i = 0; i < lights.lampCount; ++i) {
      const auto& l = lights.lamps[static_cast<size_t>(i)];
      posRange[i] = Vec4(l.position, l.range);
      color[i] = l.radiance;
      spot[i] = Vec4(l.direction, l.spotCosine);
    }
    p.set("uLampCount", lights.lampCount);
    glUniform4fv(p.uniform("uLampPosRange"), lights.lampCount, &posRange[0].x);
    glUniform3fv(p.uniform("uLampColor"), lights.lampCount, &color[0].x);
    glUniform4fv(p.uniform("uLampSpot"), lights.lampCount, &spot[0].x);
  }
  if (s.variant.fogMode != 0) {
    p.set("uFogParams", f.fogParams);
    p.set("uFogColor", f.fogColor);
  }
}

unsigned GlSceneRenderer::textureOf(const Material& m) {
  if (m.textureImage) return textures_.get(m.textureImage, true);
  if (!m.texture.empty()) return textures_.byName(m.texture, true);
  return 0;
}

void GlSceneRenderer::setMaterial(Surface& s, const Material& m, unsigned texture) {
  if (s.material != &m) {
    s.material = &m;
    GlProgram& p = s.program;
    p.set("uColor", m.color);
    p.set("uEmission", rgb(m.emission));
    if (s.variant.textured) p.set("uUvScaleOffset", Vec4(m.textureScale(), m.textureOffset()));
  }
  if (boundMaterial_ == &m) return;
  boundMaterial_ = &m;
  if (texture && texture != boundTexture_) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTexture_ = texture;
  }
  setCulling(!m.doubleSided);
}

void GlSceneRenderer::bindVertexArray(unsigned vao) {
  if (vao == boundVao_) return;
  glBindVertexArray(vao);
  boundVao_ = vao;
}

void GlSceneRenderer::setCulling(bool on) {
  if (culling_ == (on ? 1 : 0)) return;
  culling_ = on ? 1 : 0;
  if (on)
    glEnable(GL_CULL_FACE);
  else
    glDisable(GL_CULL_FACE);
}

void GlSceneRenderer::buildSkyDome() {
  std::vector<Vec3> dirs;
  std::vector<uint16_t> indices;
  const int rings = static_cast<int>(std::size(kSkyRings));
  for (int r = 0; r < rings; ++r) {
    const float y = kSkyRings[r], across = std::sqrt(std::max(0.f, 1.f - y * y));
    for (int a = 0; a <= kSkySegments; ++a) {
      const float t = 2.f * 3.14159265f * static_cast<float>(a) / kSkySegments;
      dirs.emplace_back(across * std::cos(t), y, across * std::sin(t));
    }
  }
  const auto at = [](int r, int a) { return static_cast<uint16_t>(r * (kSkySegments + 1) + a); };
  for (int r = 0; r + 1 < rings; ++r)
    for (int a = 0; a < kSkySegments; ++a)
      indices.insert(indices.end(), {at(r, a), at(r + 1, a), at(r + 1, a + 1), at(r, a), at(r + 1, a + 1), at(r, a + 1)});
  // The sun's patch: a square facing the eye, placed by the sun's direction each frame.
  const float t = std::tan(kSunPatch);
  const std::vector<Vec3> square{{-t, -t, 1}, {t, -t, 1}, {t, t, 1}, {-t, t, 1}};
  const std::vector<uint16_t> two{0, 1, 2, 0, 2, 3};
  auto make = [](GpuMesh* g, const std::vector<Vec3>* v, const std::vector<uint16_t>* i) {
    glGenVertexArrays(1, &g->vao);
    glGenBuffers(1, &g->vbo);
    glGenBuffers(1, &g->ibo);
    glBindVertexArray(g->vao);
    glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v->size() * sizeof(Vec3)), v->data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(i->size() * sizeof(uint16_t)), i->data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    g->indexCount = static_cast<int>(i->size());
    g->indexType = GL_UNSIGNED_SHORT;
  };
  make(&skyDome_, &dirs, &indices);
  make(&sunPatch_, &square, &two);
  glBindVertexArray(0);
  boundVao_ = 0;
}

void GlSceneRenderer::drawSky(const Camera& camera, float aspect, const Material& sky, const LightSet& lights,
                              const RenderSettings& settings) {
  const Mat4 viewProj = camera.viewProjection(aspect);
  const Vec3 eye = camera.transform().position();
  // Anywhere between the near and far planes: the depth range puts it behind everything.
  const float radius = 0.5f * (camera.nearClip + camera.farClip);
  auto setUp = [&](GlProgram& p) {
    p.use();
    p.set("uFog", settings.fog ? 1 : 0);
    p.set("uFogColor", rgb(settings.fogColor));
    p.set("uViewProj", viewProj);
    p.set("uEye", eye);
    p.set("uRadius", radius);
    p.set("uShadeKeep", shade_.keep);
    p.set("uShadeAdd", shade_.add);
    p.set("uBasis", glm::mat3(1.f));
    p.set("uTop", rgb(sky.skyTop));
    p.set("uHorizon", rgb(sky.skyHorizon));
    p.set("uGround", rgb(sky.skyGround));
    p.set("uHasSun", lights.hasSun ? 1 : 0);
    p.set("uSunDir", lights.sunDirection);
    p.set("uSunColor", rgb(sky.sunColor));
    p.set("uSunDisc", Vec2(std::cos(sky.sunSize * 0.8f), std::cos(sky.sunSize)));
  };
  current_ = nullptr;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDepthRange(1.0, 1.0);
  setCulling(false);
  glDisable(GL_BLEND);
  const bool patch = lights.hasSun && sky.sunSize < kSunPatch * 0.5f;
  setUp(sky_);
  sky_.set("uSunInDome", patch ? 0 : 1);
  bindVertexArray(skyDome_.vao);
  glDrawElements(GL_TRIANGLES, skyDome_.indexCount, skyDome_.indexType, nullptr);
  ++stats_.drawCalls;
  if (patch) {
    // The patch's square is turned so that its middle looks at the sun.
    const Vec3 toSun = -glm::normalize(lights.sunDirection);
    const Vec3 side = glm::normalize(glm::cross(std::abs(toSun.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), toSun));
    const glm::mat3 basis(side, glm::cross(toSun, side), toSun);
    setUp(sun_);
    sun_.set("uBasis", basis);
    bindVertexArray(sunPatch_.vao);
    glDrawElements(GL_TRIANGLES, sunPatch_.indexCount, sunPatch_.indexType, nullptr);
    ++stats_.drawCalls;
  }
  glDepthRange(0.0, 1.0);
  glDepthMask(GL_TRUE);
  boundMaterial_ = nullptr;  // the surface programs' state is untouched, but the cull setting is not
}

namespace {
constexpr size_t kInstanceFloats = 16 + 9;  // a model matrix, then its normal matrix
}  // namespace

void GlSceneRenderer::groupInstances(size_t firstTransparent) {
  groupOf_.assign(items_.size(), -1);
  groups_.clear();
  instanceData_.clear();
  struct Key {
    const MeshData* mesh;
    const Material* material;
    bool mirrored;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.mesh) ^ (std::hash<const void*>()(k.material) << 1) ^ (k.mirrored ? 7 : 0);
    }
  };
  std::unordered_map<Key, size_t, KeyHash> leaders;  // key -> item index of the nearest
  std::vector<std::vector<size_t>> members;
  // Blended items keep their own draws: their order is what blends them right.
  for (size_t i = 0; i < firstTransparent; ++i) {
    const DrawItem& d = items_[i];
    if (!d.renderer) continue;
    const Key key{d.renderer->mesh.get(), d.material, d.mirrored};
    auto [it, added] = leaders.emplace(key, i);
    if (added) continue;
    const size_t leader = it->second;
    if (groupOf_[leader] < 0) {
      groupOf_[leader] = static_cast<int>(members.size());
      members.push_back({leader});
    }
    members[static_cast<size_t>(groupOf_[leader])].push_back(i);
    groupOf_[i] = -2;
  }
  for (const auto& group : members) {
    groups_.push_back({instanceData_.size() / kInstanceFloats, group.size()});
    for (size_t i : group) {
      const Mat4& model = items_[i].model;
      const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
      instanceData_.insert(instanceData_.end(), &model[0][0], &model[0][0] + 16);
      instanceData_.insert(instanceData_.end(), &normal[0][0], &normal[0][0] + 9);
    }
  }
}

// The mesh's own attributes, then the per-instance matrices at locations 4-7
// (model) and 8-10 (normal matrix). Each group's matrices are written to the
// start of the buffer just before its draw, so the pointers never move.
void GlSceneRenderer::bindInstances(GpuMesh& g, const float* data, size_t count) {
  if (!g.instanceVao) {
    glGenVertexArrays(1, &g.instanceVao);
    glGenBuffers(1, &g.instanceVbo);
    glBindVertexArray(g.instanceVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    pointAttributes(g.format);
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    constexpr auto stride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
    for (GLuint c = 0; c < 7; ++c) {
      const size_t offset = (c < 4 ? c * 4 : 16 + (c - 4) * 3) * sizeof(float);
      glEnableVertexAttribArray(4 + c);
      glVertexAttribPointer(4 + c, c < 4 ? 4 : 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
      glVertexAttribDivisor(4 + c, 1);
    }
  } else {
    glBindVertexArray(g.instanceVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
  }
  boundVao_ = g.instanceVao;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * kInstanceFloats * sizeof(float)), data,
               GL_STREAM_DRAW);
}

size_t GlSceneRenderer::chunksInView(const GpuMesh& g, const Mat4& clip) {
  const size_t first = runCounts_.size();
  const Frustum view(clip);
  const size_t size = g.indexType == GL_UNSIGNED_SHORT ? 2 : 4;
  if (view.containsBox(g.box)) {
    runCounts_.push_back(g.indexCount);
    runOffsets_.push_back(reinterpret_cast<const void*>(g.indexOffset));
    runBases_.push_back(g.baseVertex);
    return static_cast<size_t>(g.indexCount / 3);
  }
  size_t end = 0, indices = 0;
  for (const GpuMesh::Chunk& c : g.chunks) {
    if (!view.intersects(c.box)) continue;
    const size_t offset = g.indexOffset + c.first * size;
    if (runCounts_.size() > first && end == offset) {
      runCounts_.back() += static_cast<int>(c.count);
    } else {
      runCounts_.push_back(static_cast<int>(c.count));
      runOffsets_.push_back(reinterpret_cast<const void*>(offset));
      runBases_.push_back(g.baseVertex);
    }
    end = offset + c.count * size;
    indices += c.count;
  }
  return indices / 3;
}

// What each item's draw needs, worked out for all of them before the first
// is handed over: each draw gives the driver enough work to push the next
// items' pieces, copies and run boxes out of the cache, so looked up between
// two draws each cost a miss of its own, one after another, where this loop,
// with no driver work in it, has them come in side by side.
void GlSceneRenderer::prepareDraws(const LightSet& lights) {
  draws_.clear();
  runCounts_.clear();
  runOffsets_.clear();
  runBases_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    const DrawItem& d = items_[i];
    if (groupOf_[i] == -2) continue;  // drawn with the nearest of its kind
    const InstanceGroup* group = groupOf_[i] >= 0 ? &groups_[static_cast<size_t>(groupOf_[i])] : nullptr;
    GpuMesh* g = nullptr;
    if (d.batch)
      g = batchFor(*d.batch);
    else if (d.geometry)
      g = pieceFor(*d.geometry);
    else
      g = meshFor(d.renderer->mesh, d.renderer->meshRevision);
    if (!g || g->indexCount == 0) continue;
    Draw c;
    c.item = i;
    c.mesh = g;
    c.group = group;
    c.vao = g->vao;
    c.indexCount = g->indexCount;
    c.indexType = g->indexType;
    c.indexOffset = g->indexOffset;
    c.baseVertex = g->baseVertex;
    c.triangles = static_cast<size_t>(g->indexCount / 3) * (group ? group->count : 1);
    // A piece partly in view: only its chunks in view (none, now and then).
    if (d.geometry && !g->chunks.empty()) {
      const size_t runsBefore = runCounts_.size();
      c.triangles = chunksInView(*g, frame_.viewProj * d.model);
      if (c.triangles == 0) {
        runCounts_.resize(runsBefore);
        runOffsets_.resize(runsBefore);
        runBases_.resize(runsBefore);
        continue;
      }
      if (c.triangles < static_cast<size_t>(g->indexCount / 3)) {
        c.firstRun = static_cast<uint32_t>(runsBefore);
        c.runCount = static_cast<uint32_t>(runCounts_.size() - runsBefore);
      } else {
        runCounts_.resize(runsBefore);
        runOffsets_.resize(runsBefore);
        runBases_.resize(runsBefore);
      }
    }
    const Material& m = *d.material;
    c.texture = g->format.uvs ? textureOf(m) : 0;
    Variant v;
    v.worldSpace = d.batch != nullptr;
    v.instanced = group != nullptr;
    v.lit = !m.unlit() && g->format.normals;
    v.colors = g->format.colors;
    v.textured = c.texture != 0;
    v.lamps = v.lit && lights.lampCount > 0;
    v.vertexLit = v.lit && !v.lamps && !m.doubleSided;
    v.fogMode = frame_.fogMode;
    c.surface = surfaceFor(v);
    if (!c.surface) continue;
    if (d.geometry || (!d.batch && !group)) {
      c.placed = true;
      c.model = d.geometry ? d.model * g->positionScale : d.model;
      if (v.lit) c.normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
    }
    draws_.push_back(c);
  }
}

void GlSceneRenderer::drawCamera(const RenderScene& scene, const Camera& camera, Vec2 size) {
  const Rect r = camera.pixelRect(size);
  const int x = static_cast<int>(std::lround(r.x)), w = static_cast<int>(std::lround(r.width));
  const int h = static_cast<int>(std::lround(r.height));
  const int y = static_cast<int>(std::lround(size.y - r.y - r.height));
  if (w <= 0 || h <= 0) return;
  ++stats_.cameras;
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  const LightSet lights = scene.lightsFor(camera);
  const RenderSettings* settings = scene.settings();
  const Material* sky = settings && settings->skybox ? settings->skybox.get() : nullptr;

  glDepthMask(GL_TRUE);
  switch (camera.clearMode) {
    case ClearMode::Sky:
      if (sky) {
        // The dome covers every pixel the scene leaves above its lowest ring.
        const Vec3 below = shade_.apply(skyBelowDome(*sky));
        glClearColor(below.r, below.g, below.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      }
      [[fallthrough]];
    case ClearMode::SolidColor: {
      const Color& c = camera.backgroundColor;
      const Vec3 shaded = shade_.apply(rgb(c));
      glClearColor(shaded.r, shaded.g, shaded.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case ClearMode::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case ClearMode::Nothing:
      break;
  }

  CullStats cull;
  const size_t firstTransparent = scene.cull(camera, aspect, items_, &cull);
  stats_.culled += cull.culledByDistance + cull.culledByFrustum + cull.culledByMask;
  // Pieces in view go to the GPU now; the rest a few milliseconds a frame (uploadNewGeometry).
  std::unordered_set<const StaticGeometry*> missing;
  for (const DrawItem& d : items_)
    if (d.geometry && waitsForUpload(*d.geometry)) missing.insert(d.geometry);
  if (!missing.empty()) {
    std::vector<StaticGeometry*> now;
    for (StaticGeometry* g : scene.allGeometry())
      if (missing.count(g)) now.push_back(g);
    stats_.uploaded += uploadPieces(now, std::chrono::steady_clock::time_point::max());
  }

  // The frame's shared uniforms go to each program when it is first used in this pass.
  ++frameSerial_;
  frame_.viewProj = camera.viewProjection(aspect);
  frame_.invViewProj = glm::inverse(frame_.viewProj);
  frame_.viewport = Vec4(static_cast<float>(x), static_cast<float>(y), 2.f / static_cast<float>(w), 2.f / static_cast<float>(h));
  frame_.eye = camera.transform().position();
  frame_.lights = lights;
  frame_.fogMode = 0;
  if (settings && settings->fog)
    frame_.fogMode = settings->fogMode == FogMode::Linear ? 1 : settings->fogMode == FogMode::Exponential ? 2 : 3;
  if (settings) {
    frame_.fogParams = Vec3(settings->fogDensity, settings->fogStartDistance, settings->fogEndDistance);
    frame_.fogColor = rgb(settings->fogColor);
  }
  boundMaterial_ = nullptr;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  bool drawSkyHere = sky && camera.clearMode == ClearMode::Sky;
  bool mirrored = false, blending = false;
  groupInstances(firstTransparent);
  prepareDraws(lights);
  for (const Draw& c : draws_) {
    if (c.item >= firstTransparent && !blending) {
      if (drawSkyHere) {
        drawSky(camera, aspect, *sky, lights, *settings);
        drawSkyHere = false;
      }
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      blending = true;
    }
    const DrawItem& d = items_[c.item];
    Surface& s = *c.surface;
    useSurface(s);
    setMaterial(s, *d.material, c.texture);
    if (d.mirrored != mirrored) {
      mirrored = d.mirrored;
      glFrontFace(mirrored ? GL_CCW : GL_CW);
    }
    if (c.placed) {
      s.program.set("uModel", c.model);
      if (s.variant.lit) s.program.set("uNormalMatrix", c.normal);
    }
    // A mesh two renderers share is written again when their revisions
    // differ, so a renderer's copy is looked up again here (found at once).
    GpuMesh* g = d.renderer ? meshFor(d.renderer->mesh, d.renderer->meshRevision) : c.mesh;
    const Draw& at = d.renderer ? Draw{.vao = g->vao, .indexType = g->indexType, .indexCount = g->indexCount} : c;
    if (c.group) {
      bindInstances(*g, instanceData_.data() + c.group->first * kInstanceFloats, c.group->count);
      glDrawElementsInstanced(GL_TRIANGLES, at.indexCount, at.indexType, nullptr, static_cast<GLsizei>(c.group->count));
    } else if (c.runCount == 1) {
      bindVertexArray(at.vao);
      glDrawElementsBaseVertex(GL_TRIANGLES, runCounts_[c.firstRun], at.indexType, runOffsets_[c.firstRun],
                               at.baseVertex);
    } else if (c.runCount > 1) {
      bindVertexArray(at.vao);
      glMultiDrawElementsBaseVertex(GL_TRIANGLES, runCounts_.data() + c.firstRun, at.indexType,
                                    runOffsets_.data() + c.firstRun, static_cast<GLsizei>(c.runCount),
                                    runBases_.data() + c.firstRun);
    } else {
      bindVertexArray(at.vao);
      glDrawElementsBaseVertex(GL_TRIANGLES, at.indexCount, at.indexType, reinterpret_cast<const void*>(at.indexOffset),
                               at.baseVertex);
    }
    stats_.triangles += c.triangles;
    ++stats_.drawCalls;
    if (d.batch) ++stats_.batches;
    handedSince_ += c.triangles + kTrianglesPerDraw;
    if (handOffEvery_ > 0 && handedSince_ >= handOffEvery_) {
      glFlush();
      handedSince_ = 0;
    }
  }
  if (drawSkyHere) drawSky(camera, aspect, *sky, lights, *settings);
  glFrontFace(GL_CW);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

uint64_t GlSceneRenderer::Pipeline::key() const {
  if (sky) return uint64_t{1} << 63;
  const auto layout = static_cast<unsigned>(layoutOf(format));
  return static_cast<uint64_t>(variant.key()) | uint64_t{layout} << 10 | (transparent ? uint64_t{1} << 14 : 0) |
         (doubleSided ? uint64_t{1} << 15 : 0) | (mirrored ? uint64_t{1} << 9 : 0) | uint64_t{texture} << 16;
}

size_t GlSceneRenderer::prepare(const Incoming& scene, double seconds) {
  const auto until = deadlineIn(seconds);
  addPipelines(scene);
  if (toPrepare_.empty()) return 0;
  // The state every scene pass draws in, but for the scissor's one pixel.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  size_t drawn = 0;
  while (drawn < toPrepare_.size() && (drawn == 0 || std::chrono::steady_clock::now() < until)) {
    drawPipeline(toPrepare_[drawn]);
    prepared_.insert(toPrepare_[drawn].key());
    ++drawn;
  }
  toPrepare_.erase(toPrepare_.begin(), toPrepare_.begin() + static_cast<std::ptrdiff_t>(drawn));
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CW);
  glBindVertexArray(0);
  current_ = nullptr;
  boundMaterial_ = nullptr;
  boundTexture_ = 0;
  boundVao_ = 0;
  culling_ = -1;
  return toPrepare_.size();
}

// What draw would choose for each thing of the scene, as it chooses it.
void GlSceneRenderer::addPipelines(const Incoming& scene) {
  toPrepare_.clear();
  std::unordered_set<uint64_t> found;
  int fogMode = 0;
  if (const RenderSettings* s = scene.settings; s && s->fog)
    fogMode = s->fogMode == FogMode::Linear ? 1 : s->fogMode == FogMode::Exponential ? 2 : 3;
  auto add = [&](const Material& m, VertexFormat f, bool worldSpace, bool instanced, bool mirrored) {
    Pipeline p;
    p.mirrored = mirrored;
    p.format = f;
    p.texture = f.uvs ? textureOf(m) : 0;
    p.transparent = m.transparent;
    p.doubleSided = m.doubleSided;
    Variant& v = p.variant;
    v.worldSpace = worldSpace;
    v.instanced = instanced;
    v.lit = !m.unlit() && f.normals;
    v.colors = f.colors;
    v.textured = p.texture != 0;
    v.lamps = v.lit && scene.lamps;
    v.vertexLit = v.lit && !v.lamps && !m.doubleSided;
    v.fogMode = fogMode;
    const uint64_t key = p.key();
    if (!prepared_.count(key) && found.insert(key).second) toPrepare_.push_back(p);
  };
  auto mirroring = [](const Component& c) { return glm::determinant(glm::mat3(c.transform().localToWorld())) < 0; };
  for (const StaticGeometry* g : scene.geometry) {
    const GpuMesh* copy = pieceFor(*g);
    if (copy && g->sharedMaterial && g->triangleCount() > 0)
      add(*g->sharedMaterial, copy->format, false, false, mirroring(*g));
  }
  auto coloured = [this](const MeshData& mesh) {
    auto [it, added] = coloured_.emplace(&mesh, false);
    if (added)
      it->second = std::any_of(mesh.colors.begin(), mesh.colors.begin() +
                                   static_cast<std::ptrdiff_t>(std::min(mesh.positions.size(), mesh.colors.size())),
                               [](const VertexColor& c) { return !isWhite(c); });
    return it->second;
  };
  // Copies of one mesh in one material are drawn instanced where more than one is in view.
  std::map<std::pair<const MeshData*, const Material*>, int> copies;
  for (const MeshRenderer* r : scene.renderers) {
    const Material& m = *r->sharedMaterial;
    if (r->isStatic) {
      // Merged into a batch in world space, with what its material reads.
      VertexFormat f;
      f.normals = !m.unlit();
      f.uvs = m.textureImage || !m.texture.empty();
      f.colors = coloured(*r->mesh);
      add(m, f, true, false, false);
      continue;
    }
    VertexFormat f;
    f.colors = coloured(*r->mesh);
    add(m, f, false, false, mirroring(*r));
    if (!m.transparent && ++copies[{r->mesh.get(), &m}] == 2) add(m, f, false, true, mirroring(*r));
  }
  if (scene.settings && scene.settings->skybox) {
    Pipeline sky;
    sky.sky = true;
    if (!prepared_.count(sky.key())) toPrepare_.push_back(sky);
  }
}

void GlSceneRenderer::drawPipeline(const Pipeline& p) {
  if (p.sky) {
    // The dome round the screen's middle, wide enough to cover its corner,
    // and the sun's patch turned to the corner.
    glDepthMask(GL_FALSE);
    glDepthRange(1.0, 1.0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const Vec3 corner = glm::normalize(Vec3(-1, -1, 0));
    const Vec3 side = glm::normalize(glm::cross(Vec3(0, 0, 1), corner));
    const struct {
      GlProgram& program;
      const GpuMesh& mesh;
      float radius;
      glm::mat3 basis;
    } parts[] = {{sky_, skyDome_, 2.f, glm::mat3(1.f)},
                 {sun_, sunPatch_, std::sqrt(2.f), glm::mat3(side, glm::cross(corner, side), corner)}};
    for (const auto& part : parts) {
      part.program.use();
      part.program.set("uViewProj", Mat4(1.f));
      part.program.set("uEye", Vec3(0.f));
      part.program.set("uRadius", part.radius);
      part.program.set("uBasis", part.basis);
      part.program.set("uShadeKeep", 1.f);
      glBindVertexArray(part.mesh.vao);
      glDrawElements(GL_TRIANGLES, part.mesh.indexCount, part.mesh.indexType, nullptr);
    }
    glDepthRange(0.0, 1.0);
    return;
  }
  Surface* s = surfaceFor(p.variant);
  if (!s) return;
  GlProgram& program = s->program;
  program.use();
  // Straight to the screen, which the triangle covers: some of the driver's
  // work waits for a triangle that really reaches a pixel. The next pass sets
  // its own uniforms again.
  s->frame = 0;
  s->material = nullptr;
  program.set("uViewProj", Mat4(1.f));
  program.set("uShadeKeep", 1.f);
  const float span = 3.f;  // the triangle's reach, and the quantizing box's
  const Mat4 mirror = glm::scale(Mat4(1.f), Vec3(p.mirrored ? -1.f : 1.f, 1.f, 1.f));
  const Mat4 model = p.format.quantized ? mirror * glm::scale(Mat4(1.f), Vec3(span)) : mirror;
  if (!p.variant.worldSpace && !p.variant.instanced) program.set("uModel", model);
  if (p.variant.lit) program.set("uNormalMatrix", glm::mat3(1.f));
  if (p.variant.lamps) program.set("uLampCount", 0);
  if (p.texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, p.texture);
  }
  if (p.doubleSided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  glFrontFace(p.mirrored ? GL_CCW : GL_CW);
  if (p.transparent) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  const int layout = layoutOf(p.format);
  GpuMesh& g = preparingMeshes_[layout];
  if (!g.vao) {
    prepareVertexArray(g, p.format);
    const Bounds box{Vec3(-span), Vec3(span)};
    VertexWriter vw(p.format.normals, p.format.colors, p.format.uvs, 3, p.format.quantized ? &box : nullptr);
    // Clockwise on the screen, as a front face is.
    for (const Vec3& at : {Vec3(-1, -1, 0), Vec3(-1, span, 0), Vec3(span, -1, 0)})
      vw.add(at, Vec3(0, 0, -1), Color{1, 1, 1, 1}, Vec2(0.f));
    vw.upload();
  }
  if (p.variant.instanced) {
    // One instance, through a vertex array laid out as a mesh's instanced one.
    const glm::mat3 normal(1.f);
    std::array<float, kInstanceFloats> one{};
    std::memcpy(one.data(), &mirror[0][0], 16 * sizeof(float));
    std::memcpy(one.data() + 16, &normal[0][0], 9 * sizeof(float));
    bindInstances(g, one.data(), 1);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 3, 1);
  } else {
    glBindVertexArray(g.vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
}

}  // namespace rh
