#include "platform/ui/Canvas.h"

#include "platform/engine/GameObject.h"

namespace rh {

bool Canvas::isRoot() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().getComponent<Canvas>()) return false;
  return true;
}

Vec2 Canvas::toScreen(Vec2 p, Vec2 screen) {
  return {p.x * screen.x / kReferenceWidth, (kReferenceHeight - p.y) * screen.y / kReferenceHeight};
}

Vec2 Canvas::fromScreen(Vec2 p, Vec2 screen) {
  return {p.x * kReferenceWidth / screen.x, kReferenceHeight - p.y * kReferenceHeight / screen.y};
}

Rect Canvas::toScreen(const Rect& r, Vec2 screen) {
  const float sx = screen.x / kReferenceWidth, sy = screen.y / kReferenceHeight;
  return {r.x * sx, (kReferenceHeight - (r.y + r.height)) * sy, r.width * sx, r.height * sy};
}

}  // namespace rh
