#pragma once
// Where an interface element sits inside its parent element (or its canvas):
// anchors and pivot as fractions of the parent's rectangle, an anchored
// position and a size delta, all in reference units (+y up). A root canvas
// spans the whole screen, whose size in reference units depends on its shape
// (Canvas.h), so a layout is always worked out for a screen size.
//
// The anchored position is the object's local position (x, y; z is kept), so
// moving the object, by hand or by a tween, moves the element; its local scale
// scales the element and its children about the pivot. Rotation is not used
// for layout.
//
// Width = parent width x (anchorMax.x - anchorMin.x) + sizeDelta.x (likewise
// the height): with the two anchors together, sizeDelta is the size.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace rh {

class Canvas;

// An element's own rectangle (relative to its pivot) and how its local units
// map onto the reference screen.
struct UiFrame {
  Rect local;
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};
  Rect canvasRect() const;
};

class RectTransform final : public Component {
  RH_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);
  Vec3 anchoredPosition3D() const;
  void setAnchoredPosition3D(const Vec3& p);
  void setAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }

  // Width and height in the element's own units, before any scaling, on the
  // world's screen (the input's).
  Vec2 size() const;
  // In reference units (origin bottom-left, +y up) on the world's screen.
  Rect canvasRect() const { return frame().canvasRect(); }
  // In pixels of a screen of the given size (origin top-left, +y down).
  Rect screenRect(Vec2 screenSize) const;
  // The nearest canvas at or above this element; null when there is none.
  Canvas* canvas() const;

  UiFrame frame() const;

  // The frame of a whole screen of that size, where every root canvas starts.
  static UiFrame rootFrame(Vec2 screenSize);
  // The frame of an element with layout `rt` under a parent frame; a null
  // `rt` (an object with no layout of its own) shares its parent's frame.
  static UiFrame childFrame(const UiFrame& parent, const RectTransform* rt);
  // The frame of any object under a canvas, found from its ancestors.
  static UiFrame frameOf(const GameObject& object, Vec2 screenSize);
  // The screen the object's world shows the interface on (the input's size;
  // the reference size without an input).
  static Vec2 screenOf(const GameObject& object);
};

}  // namespace rh
