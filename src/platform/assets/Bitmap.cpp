/*
 * Stores pixels as four bytes each in one row-by-row array; negative sizes become 0.
 */
#include "platform/assets/Bitmap.h"

#include <algorithm>

namespace rh {

Bitmap::Bitmap(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), bytes_(static_cast<size_t>(width_) * height_ * 4, 0) {}

Rgba8 Bitmap::pixel(int x, int y) const {
  // Callers keep x and y inside the picture. At width 10, pixel (2, 1) starts at byte 48.
  const uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Bitmap::setPixel(int x, int y, Rgba8 c) {
  uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

}  // namespace rh
