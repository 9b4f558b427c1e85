#pragma once
// Draws the interface over the 3D picture: images (whole, linear fills and
// radial fills) and text labels, in the order the interface system lists
// them. Needs a current GL context for every call.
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
};

}  // namespace rh
