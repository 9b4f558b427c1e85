#pragma once
// Something whose colour a colour tween can drive: interface images and text
// labels, and materials. A component that implements this on an object is
// what "tween the object's colour" acts on.
#include "platform/engine/Math.h"

namespace rh {

class ColorTarget {
 public:
  virtual Color color() const = 0;
  virtual void setColor(const Color& color) = 0;

 protected:
  ~ColorTarget() = default;
};

}  // namespace rh
