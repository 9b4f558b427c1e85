#pragma once
// A colour and depth buffer of its own to draw into: the frame, where it has
// to be read back after it was shown (screenshots) or where there is no
// window on a screen, and the 3D view drawn smaller than the window. Needs a
// current GL context for every call.
#include <cstdint>
#include <vector>

namespace rh {

class GlFrameTarget {
 public:
  GlFrameTarget() = default;
  ~GlFrameTarget();
  GlFrameTarget(const GlFrameTarget&) = delete;
  GlFrameTarget& operator=(const GlFrameTarget&) = delete;

  // Binds the buffer for drawing, (re)made at this size. False if GL refuses it.
  bool begin(int width, int height);
  // Copies the frame to the window's framebuffer.
  void present() { copyTo(0, width_, height_, false); }
  // Copies the frame into the framebuffer `fbo` of `width` x `height`
  // pixels, stretched to fill it, smoothly or to the nearest pixel.
  void copyTo(unsigned fbo, int width, int height, bool smooth) const;
  // The GL name of the buffer; 0 before the first begin.
  unsigned framebuffer() const;
  // The last frame, RGBA, top row first; empty before any frame.
  std::vector<uint8_t> read(int& width, int& height) const;

 private:
  void release();
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  bool drawn_ = false;
};

}  // namespace rh
