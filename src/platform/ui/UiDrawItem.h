#pragma once
// One image or label to draw, as the interface system hands it to the
// renderer: back to front, in screen pixels (origin top-left, +y down).
#include <string>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rh {

struct UiDrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  ObjectRef object;
  int canvasOrder = 0;  // sort order of the root canvas it belongs to
  Rect rect;            // the element's whole rectangle
  Color color;

  // Images
  std::string sprite;
  FillDirection fill = FillDirection::None;
  float fillAmount = 1;
  Rect fillRect;  // the part to draw for a linear fill (the whole rect otherwise)
  Rect fillUv{0, 0, 1, 1};
  float slice = 0;       // the image's nine-slice border, sprite pixels
  float unitPixels = 1;  // screen pixels per reference unit

  // Labels
  std::string text;
  std::string font;
  float fontPixels = 0;  // the label's size on this screen
  TextAlign alignment = TextAlign::Center;
};

}  // namespace rh
