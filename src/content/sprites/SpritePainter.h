#pragma once
// Paints shapes into a picture with anti-aliased edges, in painter's order
// (later calls cover earlier ones). Works in premultiplied float colour and
// hands out a straight-alpha Bitmap at the end.
#include <vector>

#include "content/sprites/Paint.h"
#include "content/sprites/Shape.h"
#include "platform/assets/Bitmap.h"

namespace rh {

class SpritePainter {
 public:
  SpritePainter(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  void fill(const Shape& shape, const Paint& paint);
  // A band `width` pixels wide centred on the shape's edge.
  void stroke(const Shape& shape, float width, const Paint& paint);
  // A soft shadow of the shape, moved by `offset`, its edge blurred over `blur` pixels.
  void shadow(const Shape& shape, Vec2 offset, float blur, Color color);
  // Paint inside `clip` only (highlights and shading that must stay within a face).
  void fillClipped(const Shape& shape, const Shape& clip, const Paint& paint);

  Bitmap toImage() const;

 private:
  // Coverage in [0, 1] for each pixel inside the bounds, blended with the paint.
  template <class Coverage>
  void paint(const Shape::Bounds& bounds, const Paint& paint, Coverage&& coverage);

  // Shapes covering at least this many pixels are painted on several threads.
  static constexpr long kParallelArea = 40000;

  int width_, height_;
  std::vector<Vec4> pixels_;  // premultiplied RGBA
};

}  // namespace rh
