/*
 * Works out an element's rectangle from its ancestors. frameOf() climbs to a root canvas, or to an
 * object without a parent, then childFrame() applies each layout on the way down; canvasRect() and
 * screenRect() turn the resulting frame into units or pixels. No frame is stored, so each query
 * reads the current anchors, positions and scales.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"

namespace rh {

Rect UiFrame::canvasRect() const {
  // A negative scale swaps the two edges; min and abs still give a rectangle with a non-negative
  // size.
  const float x0 = offset.x + scale.x * local.x, x1 = offset.x + scale.x * (local.x + local.width);
  const float y0 = offset.y + scale.y * local.y, y1 = offset.y + scale.y * (local.y + local.height);
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

Vec2 RectTransform::anchoredPosition() const {
  const Vec3 p = transform().localPosition();
  return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vec2 p) {
  const Vec3 old = transform().localPosition();
  transform().setLocalPosition({p.x, p.y, old.z});
}

Vec3 RectTransform::anchoredPosition3D() const { return transform().localPosition(); }
void RectTransform::setAnchoredPosition3D(const Vec3& p) { transform().setLocalPosition(p); }

Vec2 RectTransform::size() const {
  const UiFrame f = frame();
  return {f.local.width, f.local.height};
}

Rect RectTransform::screenRect(Vec2 screenSize) const {
  return Canvas::toScreen(frameOf(gameObject(), screenSize).canvasRect(), screenSize);
}

Canvas* RectTransform::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

UiFrame RectTransform::frame() const { return frameOf(gameObject(), screenOf(gameObject())); }

Vec2 RectTransform::screenOf(const GameObject& object) {
  if (const Input* in = InputSystem::of(object.world())) return in->screenSize();
  return {Canvas::kReferenceWidth, Canvas::kReferenceHeight};
}

UiFrame RectTransform::rootFrame(Vec2 screenSize) {
  const Vec2 size = Canvas::sizeFor(screenSize);
  UiFrame f;
  f.local = {0, 0, size.x, size.y};
  return f;
}

UiFrame RectTransform::childFrame(const UiFrame& parent, const RectTransform* rt) {
  if (!rt) return parent;
  const Rect& p = parent.local;
  const Vec2 pmin{p.x, p.y}, psize{p.width, p.height};
  // Example: in a 1280 x 800 parent starting at (0, 0), with anchors and pivot at (1, 1),
  // sizeDelta (200, 100) and anchored position (-20, -20), pivotAt is (1260, 780) and local starts
  // at (-200, -100). At scale 1 the canvas rectangle then starts at (1060, 680).
  const Vec2 a0 = pmin + psize * rt->anchorMin;
  const Vec2 a1 = pmin + psize * rt->anchorMax;
  const Vec2 size = (a1 - a0) + rt->sizeDelta;
  const Vec2 pivotAt = a0 + (a1 - a0) * rt->pivot + rt->anchoredPosition();
  const Vec3 s = rt->transform().localScale();
  UiFrame f;
  f.local = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
  f.scale = parent.scale * Vec2{s.x, s.y};
  // The offset uses the parent's scale only, so an element's own scale does not move its pivot.
  f.offset = parent.offset + parent.scale * pivotAt;
  return f;
}

UiFrame RectTransform::frameOf(const GameObject& object, Vec2 screenSize) {
  // A root canvas covers the whole screen whatever its own layout.
  if (const Canvas* c = object.getComponent<Canvas>(); c && c->isRoot()) return rootFrame(screenSize);
  const Transform* parent = object.transform().parent();
  // An object with neither a parent nor a root canvas is laid out as if directly on the whole
  // screen.
  const UiFrame base = parent ? frameOf(parent->gameObject(), screenSize) : rootFrame(screenSize);
  return childFrame(base, object.getComponent<RectTransform>());
}

}  // namespace rh
