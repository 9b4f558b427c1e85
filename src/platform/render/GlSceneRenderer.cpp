#include "platform/render/GlSceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_set>

#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace rh {
namespace {

constexpr const char* kSurfaceVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uUvScaleOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
  gl_Position = uViewProj * w;
}
)";

constexpr const char* kSurfaceFs = R"(#version 330 core
const int kMaxLamps = 8;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform int uHasSun;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uLampCount;
uniform vec4 uLampPosRange[kMaxLamps];
uniform vec3 uLampColor[kMaxLamps];
uniform vec4 uLampSpot[kMaxLamps];
uniform int uFogMode;
uniform vec3 uFogParams;  // density, start, end
uniform vec3 uFogColor;
out vec4 fragColor;

float fogFactor(float d) {
  if (uFogMode == 1) {
    float span = uFogParams.z - uFogParams.y;
    return span > 0.0 ? clamp((uFogParams.z - d) / span, 0.0, 1.0) : (d >= uFogParams.z ? 0.0 : 1.0);
  }
  if (uFogMode == 2) return exp(-uFogParams.x * d);
  if (uFogMode == 3) { float x = uFogParams.x * d; return exp(-x * x); }
  return 1.0;
}

void main() {
  vec4 tex = texture(uTex, vUv);
  vec4 base = uColor * vColor * tex;
  vec3 c = base.rgb;
  if (uLit != 0) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    // Sky above, ground below: faces turned up catch more of the ambient light.
    vec3 light = uAmbient * mix(0.7, 1.15, 0.5 + 0.5 * n.y);
    if (uHasSun != 0) light += uSunColor * max(dot(n, -uSunDir), 0.0);
    for (int i = 0; i < uLampCount; ++i) {
      vec3 toLamp = uLampPosRange[i].xyz - vWorld;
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
    c *= light;
    // A soft shoulder instead of a hard clip: a white roof in full sun keeps
    // its shading instead of flattening into one white patch.
    vec3 over = max(c - 0.8, 0.0);
    c = min(c, 0.8) + over / (1.0 + over * 5.0);
  }
  c += uEmission;
  c = mix(uFogColor, c, fogFactor(length(vWorld - uEye)));
  fragColor = vec4(c, base.a);
}
)";

constexpr const char* kSkyVs = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uEye;
out vec3 vRay;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  // Before the divide by w the far-plane point is linear across the screen, so
  // the ray interpolates exactly and the fragments only normalise it.
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vRay = far.xyz - uEye * far.w;
  // On the far plane: drawn after the opaque pass, it shades only the pixels
  // nothing else covered.
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFs = R"(#version 330 core
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform int uHasSun;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec2 uSunDisc;  // cosines of the disc's solid core and of its rim
uniform int uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vRay);
  float h = dir.y;
  vec3 c = h >= 0.0 ? mix(uHorizon, uTop, sqrt(h) * (1.1 - 0.1 * h)) : mix(uHorizon, uGround, sqrt(sqrt(-h)));
  if (uHasSun != 0) {
    float cosAngle = max(dot(dir, -uSunDir), 0.0);
    float disc = smoothstep(uSunDisc.y, uSunDisc.x, cosAngle);
    // A tight halo round the disc and a broad brightening of that side of the sky.
    float c2 = cosAngle * cosAngle, c4 = c2 * c2, c8 = c4 * c4;
    float halo = exp2(400.0 * log2(max(cosAngle, 1e-4))) * 0.45 + c8 * 0.14;
    c = mix(c + uSunColor * halo, min(uSunColor * 1.25 + 0.15, vec3(1.0)), disc);
  }
  // Distant fog hides the line where the ground meets the sky.
  if (uFog != 0) c = mix(c, uFogColor, (1.0 - smoothstep(0.0, 0.18, abs(h))) * 0.85);
  fragColor = vec4(c, 1.0);
}
)";

struct GpuVertex {
  float pos[3];
  float normal[3];
  uint8_t color[4];
  float uv[2];
};
static_assert(sizeof(GpuVertex) == 36);

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

GlSceneRenderer::~GlSceneRenderer() {
  for (auto& [k, g] : meshes_) release(g);
  for (auto& [k, g] : batches_) release(g);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool GlSceneRenderer::init(std::string& error) {
  if (!surface_.build(kSurfaceVs, kSurfaceFs, error)) return false;
  if (!sky_.build(kSkyVs, kSkyFs, error)) return false;
  glGenVertexArrays(1, &emptyVao_);
  return true;
}

void GlSceneRenderer::release(GpuMesh& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ibo) glDeleteBuffers(1, &g.ibo);
  g = GpuMesh{};
}

void GlSceneRenderer::uploadVertices(GpuMesh& g, const MeshData& mesh) {
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
  }
  const size_t n = mesh.positions.size();
  std::vector<GpuVertex> verts(n);
  for (size_t i = 0; i < n; ++i) {
    GpuVertex& v = verts[i];
    std::memcpy(v.pos, &mesh.positions[i], sizeof v.pos);
    const Vec3 nrm = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
    std::memcpy(v.normal, &nrm, sizeof v.normal);
    const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{};
    v.color[0] = toByte(c.r), v.color[1] = toByte(c.g), v.color[2] = toByte(c.b), v.color[3] = toByte(c.a);
    const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0, 0);
    v.uv[0] = uv.x, v.uv[1] = uv.y;
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GpuVertex)), verts.data(), GL_STATIC_DRAW);
}

void GlSceneRenderer::uploadIndices(GpuMesh& g, const std::vector<uint32_t>& indices, size_t vertexCount) {
  glBindVertexArray(g.vao);
  if (vertexCount <= 65536) {
    const std::vector<uint16_t> shorts(indices.begin(), indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * sizeof(uint16_t)), shorts.data(),
                 GL_STATIC_DRAW);
    g.indexType = GL_UNSIGNED_SHORT;
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    g.indexType = GL_UNSIGNED_INT;
  }
  g.indexCount = static_cast<int>(indices.size());
}

GlSceneRenderer::GpuMesh* GlSceneRenderer::meshFor(const std::shared_ptr<const MeshData>& mesh) {
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end()) {
    if (it->second.source.lock() == mesh) return &it->second;
    release(it->second);  // a new mesh where a freed one lived
    meshes_.erase(it);
  }
  GpuMesh& g = meshes_[mesh.get()];
  g.source = mesh;
  uploadVertices(g, *mesh);
  if (mesh->indices.empty()) {
    std::vector<uint32_t> seq(mesh->positions.size());
    for (size_t i = 0; i < seq.size(); ++i) seq[i] = static_cast<uint32_t>(i);
    uploadIndices(g, seq, seq.size());
  } else {
    uploadIndices(g, mesh->indices, mesh->positions.size());
  }
  return &g;
}

GlSceneRenderer::GpuMesh* GlSceneRenderer::batchFor(const StaticBatch& b) {
  GpuMesh& g = batches_[b.serial];
  if (!g.vao || g.vertexRevision != b.vertexRevision) {
    uploadVertices(g, b.merged);
    g.vertexRevision = b.vertexRevision;
    g.indexRevision = 0;
  }
  if (g.indexRevision != b.indexRevision) {
    uploadIndices(g, b.drawIndices, b.merged.positions.size());
    g.indexRevision = b.indexRevision;
  }
  return &g;
}

void GlSceneRenderer::sweep(const RenderScene& scene) {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  std::unordered_set<uint64_t> live;
  for (const auto& b : scene.batcher().batches()) live.insert(b->serial);
  for (auto it = batches_.begin(); it != batches_.end();) {
    if (!live.count(it->first)) {
      release(it->second);
      it = batches_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlSceneRenderer::draw(const RenderScene& scene, Vec2 size) {
  stats_ = {};
  glEnable(GL_SCISSOR_TEST);
  for (const Camera* camera : scene.cameras()) drawCamera(scene, *camera, size);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
  glBindVertexArray(0);
}

void GlSceneRenderer::setFrameUniforms(const Camera& camera, float aspect, const RenderScene& scene,
                                       const LightSet& lights) {
  surface_.use();
  surface_.set("uTex", 0);
  surface_.set("uViewProj", camera.viewProjection(aspect));
  surface_.set("uEye", camera.transform().position());
  surface_.set("uAmbient", lights.ambient);
  surface_.set("uHasSun", lights.hasSun ? 1 : 0);
  surface_.set("uSunDir", lights.sunDirection);
  surface_.set("uSunColor", lights.sunRadiance);
  surface_.set("uLampCount", lights.lampCount);
  Vec4 posRange[LightSet::kMaxLamps];
  Vec3 color[LightSet::kMaxLamps];
  Vec4 spot[LightSet::kMaxLamps];
  for (int i = 0; i < lights.lampCount; ++i) {
    const auto& l = lights.lamps[static_cast<size_t>(i)];
    posRange[i] = Vec4(l.position, l.range);
    color[i] = l.radiance;
    spot[i] = Vec4(l.direction, l.spotCosine);
  }
  if (lights.lampCount > 0) {
    glUniform4fv(surface_.uniform("uLampPosRange"), lights.lampCount, &posRange[0].x);
    glUniform3fv(surface_.uniform("uLampColor"), lights.lampCount, &color[0].x);
    glUniform4fv(surface_.uniform("uLampSpot"), lights.lampCount, &spot[0].x);
  }
  const RenderSettings* s = scene.settings();
  int fogMode = 0;
  if (s && s->fog) fogMode = s->fogMode == FogMode::Linear ? 1 : s->fogMode == FogMode::Exponential ? 2 : 3;
  surface_.set("uFogMode", fogMode);
  if (s) {
    surface_.set("uFogParams", Vec3(s->fogDensity, s->fogStartDistance, s->fogEndDistance));
    surface_.set("uFogColor", rgb(s->fogColor));
  }
  boundMaterial_ = nullptr;
}

void GlSceneRenderer::setMaterial(const Material& m) {
  if (boundMaterial_ == &m) return;
  boundMaterial_ = &m;
  surface_.set("uColor", m.color);
  surface_.set("uEmission", rgb(m.emission));
  surface_.set("uLit", m.shader == ShaderKind::Lit ? 1 : 0);
  const Vec2 scale = m.textureScale(), offset = m.textureOffset();
  surface_.set("uUvScaleOffset", Vec4(scale, offset));
  unsigned tex = 0;
  if (m.textureImage)
    tex = textures_.get(m.textureImage, true);
  else if (!m.texture.empty())
    tex = textures_.byName(m.texture, true);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex ? tex : textures_.white());
  if (m.doubleSided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
}

void GlSceneRenderer::drawSky(const Camera& camera, float aspect, const Material& sky, const LightSet& lights,
                              const RenderSettings& settings) {
  sky_.use();
  sky_.set("uFog", settings.fog ? 1 : 0);
  sky_.set("uFogColor", rgb(settings.fogColor));
  sky_.set("uInvViewProj", glm::inverse(camera.viewProjection(aspect)));
  sky_.set("uEye", camera.transform().position());
  sky_.set("uTop", rgb(sky.skyTop));
  sky_.set("uHorizon", rgb(sky.skyHorizon));
  sky_.set("uGround", rgb(sky.skyGround));
  sky_.set("uHasSun", lights.hasSun ? 1 : 0);
  sky_.set("uSunDir", lights.sunDirection);
  sky_.set("uSunColor", rgb(sky.sunColor));
  sky_.set("uSunDisc", Vec2(std::cos(sky.sunSize * 0.8f), std::cos(sky.sunSize)));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
  boundMaterial_ = nullptr;  // the surface program's state is untouched, but its cull setting is not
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
        glClear(GL_DEPTH_BUFFER_BIT);  // the sky covers every pixel the scene leaves
        break;
      }
      [[fallthrough]];
    case ClearMode::SolidColor: {
      const Color& c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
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

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  setFrameUniforms(camera, aspect, scene, lights);
  bool drawSkyHere = sky && camera.clearMode == ClearMode::Sky;
  bool mirrored = false;
  for (size_t i = 0; i < items_.size(); ++i) {
    const DrawItem& d = items_[i];
    if (i == firstTransparent) {
      if (drawSkyHere) {
        drawSky(camera, aspect, *sky, lights, *settings);
        drawSkyHere = false;
        surface_.use();
      }
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    GpuMesh* g = d.batch ? batchFor(*d.batch) : meshFor(d.renderer->mesh);
    if (!g || g->indexCount == 0) continue;
    setMaterial(*d.material);
    if (d.mirrored != mirrored) {
      mirrored = d.mirrored;
      glFrontFace(mirrored ? GL_CCW : GL_CW);
    }
    surface_.set("uModel", d.model);
    surface_.set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(d.model))));
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->indexCount, g->indexType, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<size_t>(g->indexCount / 3);
    if (d.batch) ++stats_.batches;
  }
  if (drawSkyHere) drawSky(camera, aspect, *sky, lights, *settings);
  glFrontFace(GL_CW);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace rh
