/*
 * Owns an offscreen framebuffer with colour and depth renderbuffers, which begin creates, binds
 * and keeps until the size changes. After drawing, copyTo blits the colour to another framebuffer
 * and read returns it as top-down pixels. Both rely on the names and size that begin stored, and
 * read also on the flag it set; release clears all of them together.
 */
#include "platform/render/GlFrameTarget.h"

#include <epoxy/gl.h>

#include <cstring>

namespace rh {

GlFrameTarget::~GlFrameTarget() { release(); }

void GlFrameTarget::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
  drawn_ = false;
}

unsigned GlFrameTarget::framebuffer() const { return fbo_; }

bool GlFrameTarget::begin(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (!fbo_ || width != width_ || height != height_) {
    release();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // The new size is not stored yet, so a refused buffer is released and the next begin starts
    // again from nothing.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      release();
      return false;
    }
    width_ = width;
    height_ = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width, height);
  drawn_ = true;
  return true;
}

void GlFrameTarget::copyTo(unsigned fbo, int width, int height, bool smooth) const {
  if (!fbo_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
  // Only colour is copied, which is what allows GL_LINEAR: GL accepts depth blits with GL_NEAREST
  // alone.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, smooth ? GL_LINEAR : GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

std::vector<uint8_t> GlFrameTarget::read(int& width, int& height) const {
  width = height = 0;
  if (!fbo_ || !drawn_) return {};
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  // The flip below counts on rows of exactly width * 4 bytes; an alignment of 8 would pad a
  // 3-pixel row from 12 to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  std::vector<uint8_t> out(bottomUp.size());
  const size_t row = static_cast<size_t>(width_) * 4;
  // GL returns the bottom row first: at height 3, output row 0 comes from row 2.
  for (int y = 0; y < height_; ++y)
    std::memcpy(out.data() + static_cast<size_t>(y) * row, bottomUp.data() + static_cast<size_t>(height_ - 1 - y) * row,
                row);
  // The picture is opaque; the buffer's alpha is what blending left there.
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  width = width_;
  height = height_;
  return out;
}

}  // namespace rh
