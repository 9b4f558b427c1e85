/*
 * Draws a list of interface items in order, gathering their triangles into batches. draw sets the
 * GL state and projection, then passes each visible item to quad, radial, sliced or text, which
 * append to vertices_. bind sends the gathered vertices through flush when the texture changes, so
 * neighbouring items with the same texture share a draw call. flush picks the sampling program or
 * the plain one. init must succeed before draw or prepare; prepare draws invisible pictures early,
 * so the driver's first-use work doesn't land in a later frame.
 */
#include "platform/render/GlUiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/AssetRegistry.h"
#include "platform/assets/Bitmap.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/TextCache.h"

namespace rh {
namespace {

// Locations 0, 1 and 2 match the attributes init describes from Vertex; the plain vertex shader
// uses the same numbers for the ones it reads.
constexpr const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

constexpr const char* kFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uShadeKeep;
uniform vec3 uShadeAdd;
out vec4 fragColor;
void main() {
  fragColor = texture(uTex, vUv) * vColor;
  fragColor.rgb = min(fragColor.rgb, 1.0) * uShadeKeep + uShadeAdd;  // clamped, as the frame buffer would
}
)";

// Plain rectangles (panels, shades, bars) have nothing to sample: on a
// software rasteriser a texture fetch is most of such a pixel's cost, and a
// shade over the whole screen is a million of them.
constexpr const char* kPlainVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// Gives what kFs gives for a white texel, since the colour is then multiplied by 1. The shade
// formula has to stay the same in both, or plain and textured items would darken differently.
constexpr const char* kPlainFs = R"(#version 330 core
in vec4 vColor;
uniform float uShadeKeep;
uniform vec3 uShadeAdd;
out vec4 fragColor;
void main() { fragColor = vec4(min(vColor.rgb, 1.0) * uShadeKeep + uShadeAdd, vColor.a); }
)";

constexpr float kPi = 3.14159265358979f;

}  // namespace

GlUiRenderer::~GlUiRenderer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlUiRenderer::init(std::string& error) {
  if (!program_.build(kVs, kFs, error) || !plain_.build(kPlainVs, kPlainFs, error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // Bound before the pointer calls, because each of them records the current array buffer in the
  // vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
  return true;
}

void GlUiRenderer::bind(unsigned texture) {
  if (texture == texture_) return;
  // The gathered vertices belong to the old texture, so they go out before texture_ changes.
  flush();
  texture_ = texture;
}

void GlUiRenderer::flush() {
  if (vertices_.empty()) return;
  // Sampling the white texture would only multiply by 1, so its batches take the plain program.
  GlProgram& wanted = texture_ == textures_.white() ? plain_ : program_;
  if (&wanted != inUse_) {
    wanted.use();
    inUse_ = &wanted;
  }
  // Bound for every textured batch, even when texture_ hasn't changed: an upload made by byName in
  // between leaves its own texture bound.
  if (inUse_ == &program_) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++drawCalls_;
  vertices_.clear();
}

// `uv` is measured from the picture's top-left corner; textures hold the
// bottom row first, so v turns round here.
void GlUiRenderer::quad(const Rect& p, const Rect& uv, const Color& c) {
  const float x0 = p.x, y0 = p.y, x1 = p.x + p.width, y1 = p.y + p.height;
  // The whole picture, {0, 0, 1, 1}, gives v0 = 1 at the top edge and v1 = 0 at the bottom; a
  // strip with y = 0.25 and height 0.5 runs from 0.75 down to 0.25.
  const float u0 = uv.x, u1 = uv.x + uv.width, v0 = 1.f - uv.y, v1 = 1.f - (uv.y + uv.height);
  const Vertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a},
      d{x1, y1, u1, v1, c.r, c.g, c.b, c.a}, e{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
  vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

// Clockwise from the top: a fan from the centre whose rim runs along the
// rectangle's edges (corners included, so the edges stay straight).
void GlUiRenderer::radial(const UiDrawItem& item) {
  const float amount = std::clamp(item.fillAmount, 0.f, 1.f);
  if (amount <= 0) return;
  const Rect& r = item.rect;
  const Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  // Angle measured clockwise from straight up on screen (y grows down).
  auto rim = [&](float angle) {
    const Vec2 dir{std::sin(angle), -std::cos(angle)};
    // Distances along dir to the side edges and to the top or bottom edge; the shorter one is
    // where the ray leaves the rectangle. A direction almost parallel to an edge gets 1e9 instead
    // of a division by nearly zero, so the other distance decides.
    const float sx = std::abs(dir.x) > 1e-6f ? hw / std::abs(dir.x) : 1e9f;
    const float sy = std::abs(dir.y) > 1e-6f ? hh / std::abs(dir.y) : 1e9f;
    return centre + dir * std::min(sx, sy);
  };
  const float end = amount * 2.f * kPi;
  std::vector<float> angles{0.f};
  // Corner directions in clockwise order. A 200 × 100 rectangle has them at about 63, 117, 243 and
  // 297 degrees; with an amount of 0.25 the end is 90, so the angles are 0, 63 and 90 and the fan
  // has two triangles.
  const float cornerAngles[4] = {std::atan2(hw, hh), kPi - std::atan2(hw, hh), kPi + std::atan2(hw, hh),
                                 2.f * kPi - std::atan2(hw, hh)};
  for (float a : cornerAngles)
    if (a < end) angles.push_back(a);
  angles.push_back(end);
  const Color& c = item.color;
  // Texture coordinates follow the position in the full rectangle, so a growing amount uncovers
  // the picture without stretching it.
  auto vertex = [&](Vec2 p) {
    const float u = (p.x - r.x) / std::max(r.width, 1e-6f), v = (p.y - r.y) / std::max(r.height, 1e-6f);
    return Vertex{p.x, p.y, u, 1.f - v, c.r, c.g, c.b, c.a};
  };
  for (size_t i = 0; i + 1 < angles.size(); ++i)
    vertices_.insert(vertices_.end(), {vertex(centre), vertex(rim(angles[i])), vertex(rim(angles[i + 1]))});
}

// Nine quads: the corners at the sprite's own size (scaled to the screen),
// the edges stretched along one axis, the middle along both.
void GlUiRenderer::sliced(const UiDrawItem& item) {
  const auto image = SpriteRegistry::shared().get(item.sprite);
  if (!image || image->empty()) return;
  const Rect& r = item.rect;
  // A slice of 16 on a sprite 64 pixels wide gives 0.25. The cap of 0.5 stops opposite borders
  // from crossing.
  const float bu = std::min(0.5f, item.slice / static_cast<float>(image->width()));
  const float bv = std::min(0.5f, item.slice / static_cast<float>(image->height()));
  // On screen the border is the sprite's pixels in reference units, at most half the element.
  const float bx = std::min(item.slice * item.unitPixels, r.width * 0.5f);
  const float by = std::min(item.slice * item.unitPixels, r.height * 0.5f);
  // With a slice of 16 and unitPixels of 1.5 the border is 24 pixels; in a rectangle 40 wide it is
  // cut to 20, the middle column has no width and the loop leaves it out.
  const float xs[4] = {r.x, r.x + bx, r.x + r.width - bx, r.x + r.width};
  const float ys[4] = {r.y, r.y + by, r.y + r.height - by, r.y + r.height};
  const float us[4] = {0, bu, 1 - bu, 1};
  const float vs[4] = {0, bv, 1 - bv, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
        quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]},
             item.color);
}

void GlUiRenderer::text(const UiDrawItem& item) {
  const int pixels = static_cast<int>(std::lround(item.fontPixels));
  const TextTexture t = text_.render(item.text, item.font, pixels, item.alignment);
  if (!t.texture) return;
  const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
  const Rect& r = item.rect;
  // Starts centred on both axes; each switch then moves one of them, so Top changes y and leaves x
  // centred.
  float x = r.x + (r.width - w) * 0.5f, y = r.y + (r.height - h) * 0.5f;
  switch (item.alignment) {
    case TextAlign::TopLeft: case TextAlign::Left: case TextAlign::BottomLeft: x = r.x; break;
    case TextAlign::TopRight: case TextAlign::Right: case TextAlign::BottomRight: x = r.x + r.width - w; break;
    default: break;
  }
  switch (item.alignment) {
    case TextAlign::TopLeft: case TextAlign::Top: case TextAlign::TopRight: y = r.y; break;
    case TextAlign::BottomLeft: case TextAlign::Bottom: case TextAlign::BottomRight: y = r.y + r.height - h; break;
    default: break;
  }
  // Whole pixels keep the glyphs as sharp as the font drew them.
  bind(t.texture);
  quad({std::round(x), std::round(y), w, h}, {0, 0, 1, 1}, item.color);
}

// The colour a screen shade gives the items under it (see ScreenShade), for both programs.
void GlUiRenderer::setShade(float keep, const Vec3& add) {
  for (GlProgram* p : {&plain_, &program_}) {
    p->use();
    p->set("uShadeKeep", keep);
    p->set("uShadeAdd", add);
  }
  // program_ is last in the list and so the one left in use. inUse_ must say so, or flush could
  // skip a use() it needs.
  inUse_ = &program_;
}

size_t GlUiRenderer::prepare(std::chrono::steady_clock::time_point until) {
  if (prepared_ >= kPictureKinds || std::chrono::steady_clock::now() >= until) return kPictureKinds - prepared_;
  // The state draw leaves every picture in, but for the scissor's one pixel.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  program_.use();
  program_.set("uTex", 0);
  // With an identity projection the quad's corners from -1 to 1 are already clip coordinates,
  // whatever the screen size.
  program_.set("uProj", Mat4(1.f));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glActiveTexture(GL_TEXTURE0);
  const uint8_t white[9 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  do {
    // The three low bits choose width, height and filter: kind 5 is 3 wide, 1 high and sampled at
    // the nearest texel.
    const int kind = prepared_++;
    const int w = kind & 1 ? 3 : 1, h = kind & 2 ? 3 : 1;
    const GLint filter = kind & 4 ? GL_NEAREST : GL_LINEAR;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    vertices_.clear();
    // Alpha 0 under this blending leaves the pixel's colour as it was, yet the driver still has to
    // run the draw.
    quad({-1, -1, 2, 2}, {0, 0, 1, 1}, Color{1, 1, 1, 0});
    // Sent directly, since flush would bind texture_ rather than the picture just made.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
    glDeleteTextures(1, &texture);
  } while (prepared_ < kPictureKinds && std::chrono::steady_clock::now() < until);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  // draw sets the projection and shade again, so the values used here don't reach the interface.
  inUse_ = nullptr;
  return kPictureKinds - prepared_;
}

void GlUiRenderer::draw(const std::vector<UiDrawItem>& items, Vec2 screen, const ScreenShade& shade) {
  drawCalls_ = 0;
  if (items.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The separate alpha factors keep an opaque target opaque: a + 1 * (1 - a) = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, static_cast<GLsizei>(screen.x), static_cast<GLsizei>(screen.y));
  // Top and bottom are swapped so y grows downwards: on an 800 × 600 screen, (0, 0) is the
  // top-left corner and (800, 600) the bottom-right.
  const Mat4 projection = glm::ortho(0.f, screen.x, screen.y, 0.f, -1.f, 1.f);
  plain_.use();
  plain_.set("uProj", projection);
  program_.use();
  program_.set("uTex", 0);
  program_.set("uProj", projection);
  setShade(shade.keep, shade.add);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  texture_ = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const UiDrawItem& item = items[i];
    // With itemsUnder = 3, items 0 to 2 are shaded and item 3 onwards are not. The flush comes
    // first because queued vertices would otherwise be drawn with the new uniforms. This stands
    // before the alpha test, so an invisible item at that index still ends the shade.
    if (i == shade.itemsUnder && !shade.none()) {
      flush();
      setShade(1.f, Vec3(0, 0, 0));
    }
    if (item.color.a <= 0) continue;
    if (item.kind == UiDrawItem::Kind::Text) {
      text(item);
      continue;
    }
    unsigned tex = item.sprite.empty() ? 0 : textures_.byName(item.sprite, false);
    // An item without a known picture becomes a rectangle in its own colour.
    bind(tex ? tex : textures_.white());
    // Slicing needs tex, because its borders are worked out from the sprite's size. Linear fills
    // use the precomputed fillRect and fillUv, and an empty one adds nothing.
    if (item.fill == FillDirection::Radial)
      radial(item);
    else if (item.fill == FillDirection::None && item.slice > 0 && tex)
      sliced(item);
    else if (item.fill == FillDirection::None)
      quad(item.rect, {0, 0, 1, 1}, item.color);
    else if (item.fillRect.width > 0 && item.fillRect.height > 0)
      quad(item.fillRect, item.fillUv, item.color);
  }
  // No later bind sends the last batch, so it goes out here, while the vertex array is still
  // bound.
  flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace rh
