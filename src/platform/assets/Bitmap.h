#pragma once
// A picture in memory: 8-bit RGBA with straight (not premultiplied) alpha,
// rows from the top down, as PNG stores them.
#include <cstdint>
#include <vector>

namespace rh {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

class Bitmap {
 public:
  Bitmap() = default;
  // A fully transparent picture.
  Bitmap(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }

  Rgba8 pixel(int x, int y) const;
  void setPixel(int x, int y, Rgba8 c);

  // width * height * 4 bytes: R, G, B, A of each pixel, row after row.
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t>& bytes() { return bytes_; }

  bool operator==(const Bitmap&) const = default;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> bytes_;
};

}  // namespace rh
