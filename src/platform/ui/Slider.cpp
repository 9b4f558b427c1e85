/*
 * Holds the value and makes the fill and handle follow it by moving their anchors. A new value
 * passes refuses(), then sanitize(), before it is stored and updateVisuals() runs; only setValue()
 * then tells the value-changed listeners. normalizedAt() turns a finger position into a fraction,
 * which setNormalizedValue() can turn into a value.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace rh {

float Slider::sanitize(float v) const {
  // clamp needs its bounds in order, and minValue may be the larger one.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

bool Slider::refuses(float v) const {
  if (std::isfinite(v)) return false;
  Log::warning("Slider '" + gameObject().name() + "' keeps its value " + std::to_string(value_) + ": " +
               std::to_string(v) + " is not a number it can take");
  return true;
}

void Slider::setValue(float v) {
  if (refuses(v)) return;
  v = sanitize(v);
  if (v == value_) {
    // The bounds or the direction may have changed since the last update, so the visuals are
    // refreshed even for an equal value.
    updateVisuals();
    return;
  }
  value_ = v;
  updateVisuals();
  // Fired last, so a listener that reads value() already sees the new one.
  changed_.fire(value_, MethodArg::of(value_));
}

void Slider::setValueWithoutNotify(float v) {
  if (refuses(v)) return;
  value_ = sanitize(v);
  updateVisuals();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // With minValue above maxValue both differences are negative, so the fraction still runs from 0
  // to 1.
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::setNormalizedValue(float n) { setValue(minValue + (maxValue - minValue) * n); }

const GameObject& Slider::track() const {
  if (RectTransform* h = handleRect.get())
    if (Transform* p = h->transform().parent()) return p->gameObject();
  return gameObject();
}

float Slider::normalizedAt(Vec2 p, Vec2 screen) const {
  const GameObject& t = track();
  const RectTransform* rt = t.getComponent<RectTransform>();
  const Rect r = rt ? rt->screenRect(screen) : Rect{};
  // Screen y grows downwards, so "bottom to top" counts from the rectangle's lower edge.
  switch (direction) {
    case SliderDirection::LeftToRight: return r.width > 0 ? (p.x - r.x) / r.width : 0.f;
    case SliderDirection::RightToLeft: return r.width > 0 ? (r.x + r.width - p.x) / r.width : 0.f;
    case SliderDirection::BottomToTop: return r.height > 0 ? (r.y + r.height - p.y) / r.height : 0.f;
    case SliderDirection::TopToBottom: return r.height > 0 ? (p.y - r.y) / r.height : 0.f;
  }
  return 0;
}

void Slider::notifyReleased() const { released_.fire(value_, MethodArg::of(value_)); }

void Slider::updateVisuals() {
  const float n = normalizedValue();
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = horizontal() ? 0 : 1;
  // Reference-screen y grows upwards: "top to bottom" runs from anchor 1 down.
  if (RectTransform* f = fillRect.get()) {
    // For 30 in 0..100, n is 0.3: a reversed fill spans 0.7 to 1 with the handle at 0.7, otherwise
    // 0 to 0.3 with the handle at 0.3. Anchors on the other axis are left alone.
    f->anchorMin[axis] = reversed ? 1 - n : 0;
    f->anchorMax[axis] = reversed ? 1 : n;
  }
  if (RectTransform* h = handleRect.get()) {
    h->anchorMin[axis] = h->anchorMax[axis] = reversed ? 1 - n : n;
  }
}

void Slider::onCloned(const CloneMap& map) {
  fillRect = map.map(fillRect);
  handleRect = map.map(handleRect);
  changed_.remap(map);
  released_.remap(map);
}

}  // namespace rh
