#pragma once
// The frame is drawn into an offscreen buffer and then copied to the window
// (when it is on a screen), so the last frame can still be read back after it
// was shown (screenshots), whatever the window system does with its own
// buffers. Needs a current GL context for every call.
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
  void present();
  // The last frame, RGBA, top row first; empty before any frame.
  std::vector<uint8_t> read(int& width, int& height) const;

 private:
  void release();
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  bool drawn_ = false;
};

}  // namespace rh
