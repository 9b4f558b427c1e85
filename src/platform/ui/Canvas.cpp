/*
 * Converts between reference units and screen pixels, with every conversion built on the one
 * factor from scaleFor(), so points and rectangles agree.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace rh {

bool Canvas::isRoot() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().getComponent<Canvas>()) return false;
  return true;
}

float Canvas::scaleFor(Vec2 screen) {
  const float s = std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight);
  // An empty screen gives 1, which keeps the divisions in sizeFor() and fromScreen() away from
  // zero.
  return s > 0 ? s : 1.f;
}

Vec2 Canvas::sizeFor(Vec2 screen) { return screen / scaleFor(screen); }

Vec2 Canvas::toScreen(Vec2 p, Vec2 screen) {
  const float s = scaleFor(screen);
  return {p.x * s, screen.y - p.y * s};
}

Vec2 Canvas::fromScreen(Vec2 p, Vec2 screen) {
  const float s = scaleFor(screen);
  return {p.x / s, (screen.y - p.y) / s};
}

Rect Canvas::toScreen(const Rect& r, Vec2 screen) {
  const float s = scaleFor(screen);
  // The upper edge, y + height, becomes the pixel y because the axis flips.
  return {r.x * s, screen.y - (r.y + r.height) * s, r.width * s, r.height * s};
}

}  // namespace rh
