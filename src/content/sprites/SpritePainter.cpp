#include "content/sprites/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace rh {

namespace {

// One pixel of anti-aliasing: full inside, none outside, linear across the edge.
float edgeCoverage(float distance) { return std::clamp(0.5f - distance, 0.f, 1.f); }

}  // namespace

SpritePainter::SpritePainter(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(static_cast<size_t>(width_) * height_, Vec4(0)) {}

template <class Coverage>
void SpritePainter::paint(const Shape::Bounds& bounds, const Paint& paint, Coverage&& coverage) {
  const int x0 = std::max(0, static_cast<int>(std::floor(bounds.min.x)) - 2);
  const int y0 = std::max(0, static_cast<int>(std::floor(bounds.min.y)) - 2);
  const int x1 = std::min(width_, static_cast<int>(std::ceil(bounds.max.x)) + 2);
  const int y1 = std::min(height_, static_cast<int>(std::ceil(bounds.max.y)) + 2);
  auto rows = [&](int from, int to) {
    for (int y = from; y < to; ++y) {
      for (int x = x0; x < x1; ++x) {
        const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        const float cov = coverage(p);
        if (cov <= 0.f) continue;
        const Color c = paint.at(p);
        const float a = std::clamp(c.a, 0.f, 1.f) * cov;
        Vec4& dst = pixels_[static_cast<size_t>(y) * width_ + x];
        dst = Vec4(c.r * a, c.g * a, c.b * a, a) + dst * (1.f - a);
      }
    }
  };
  // A large picture's big shapes (a backdrop's sky and hills) are most of its
  // making: their rows are painted on several cores at once. Each pixel is
  // still painted in the same order, so the picture is the same.
  const long area = static_cast<long>(std::max(0, x1 - x0)) * std::max(0, y1 - y0);
  const int workers = area >= kParallelArea ? std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8) : 1;
  if (workers == 1) {
    rows(y0, y1);
    return;
  }
  std::vector<std::thread> pool;
  const int band = (y1 - y0 + workers - 1) / workers;
  for (int w = 1; w < workers; ++w)
    if (y0 + w * band < y1) pool.emplace_back(rows, y0 + w * band, std::min(y1, y0 + (w + 1) * band));
  rows(y0, std::min(y1, y0 + band));
  for (std::thread& t : pool) t.join();
}

void SpritePainter::fill(const Shape& shape, const Paint& paint) {
  this->paint(shape.bounds(), paint, [&](Vec2 p) { return edgeCoverage(shape.distance(p)); });
}

void SpritePainter::stroke(const Shape& shape, float width, const Paint& paint) { fill(shape.outline(width), paint); }

void SpritePainter::shadow(const Shape& shape, Vec2 offset, float blur, Color color) {
  const float soft = std::max(blur, 0.5f);
  Shape::Bounds b = shape.bounds();
  b.min += offset - Vec2(soft);
  b.max += offset + Vec2(soft);
  this->paint(b, Paint(color), [&](Vec2 p) {
    const float d = shape.distance(p - offset);
    // Smooth fall-off over the blur width on both sides of the edge.
    const float t = std::clamp(0.5f - d / (2.f * soft), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
  });
}

void SpritePainter::fillClipped(const Shape& shape, const Shape& clip, const Paint& paint) {
  fill(shape & clip, paint);
}

Bitmap SpritePainter::toImage() const {
  Bitmap img(width_, height_);
  uint8_t* out = img.bytes().data();
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Vec4& p = pixels_[i];
    const float a = std::clamp(p.a, 0.f, 1.f);
    const float inv = a > 1e-6f ? 1.f / a : 0.f;
    auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    out[4 * i] = to8(p.r * inv);
    out[4 * i + 1] = to8(p.g * inv);
    out[4 * i + 2] = to8(p.b * inv);
    out[4 * i + 3] = to8(a);
  }
  return img;
}

}  // namespace rh
