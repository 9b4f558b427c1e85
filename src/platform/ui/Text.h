#pragma once
// A text label: a string in a font, size and colour, aligned inside its
// rectangle. Labels let fingers through unless raycastTarget is set.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/tween/ColorTarget.h"

namespace rh {

enum class TextAlign {
  TopLeft, Top, TopRight,
  Left, Center, Right,
  BottomLeft, Bottom, BottomRight,
};

class Text final : public Component, public ColorTarget {
  RH_COMPONENT(Text)
 public:
  std::string text;
  std::string font;     // empty: the default font
  float fontSize = 24;  // reference-screen units
  TextAlign alignment = TextAlign::Center;
  bool raycastTarget = false;

  Color color() const override { return color_; }
  void setColor(const Color& c) override { color_ = c; }

 private:
  Color color_{1, 1, 1, 1};
};

}  // namespace rh
