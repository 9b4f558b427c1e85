#pragma once
// Draws the interface over the 3D picture: images (whole, linear fills and
// radial fills) and text labels, in the order the interface system lists
// them. Needs a current GL context for every call.
#include <chrono>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/GlProgram.h"
#include "platform/render/ScreenShade.h"
#include "platform/ui/UiDrawItem.h"

namespace rh {

class GlTextureCache;
class TextCache;

class GlUiRenderer {
 public:
  GlUiRenderer(GlTextureCache& textures, TextCache& text) : textures_(textures), text_(text) {}
  ~GlUiRenderer();
  GlUiRenderer(const GlUiRenderer&) = delete;
  GlUiRenderer& operator=(const GlUiRenderer&) = delete;

  bool init(std::string& error);
  // `shade` was taken out of `items`; the items it lay over are drawn shaded.
  void draw(const std::vector<UiDrawItem>& items, Vec2 screenSize, const ScreenShade& shade = {});
  size_t drawCalls() const { return drawCalls_; }

  // The driver makes the code for each kind of picture the interface draws
  // (sampled at its nearest texel or filtered, each side a power of two or
  // not) the first time it meets it: tens of milliseconds each without its
  // disk cache, in whatever frame first shows such a picture. This draws the
  // kinds not met yet into the bottom-left pixel of the bound framebuffer
  // (the interface draws over it) until `until`, at least one if it starts
  // before then; how many are left.
  size_t prepare(std::chrono::steady_clock::time_point until);

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
  };
  void quad(const Rect& px, const Rect& uv, const Color& c);
  void radial(const UiDrawItem& item);
  void sliced(const UiDrawItem& item);
  void text(const UiDrawItem& item);
  void bind(unsigned texture);
  void flush();
  void setShade(float keep, const Vec3& add);

  GlTextureCache& textures_;
  TextCache& text_;
  GlProgram program_;  // images and text
  GlProgram plain_;    // rectangles of one colour
  const GlProgram* inUse_ = nullptr;
  unsigned vao_ = 0, vbo_ = 0;
  unsigned texture_ = 0;
  std::vector<Vertex> vertices_;
  size_t drawCalls_ = 0;
  int prepared_ = 0;  // kinds of picture met, of kPictureKinds
  static constexpr int kPictureKinds = 8;
};

}  // namespace rh
