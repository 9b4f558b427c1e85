#pragma once
// A value between a minimum and a maximum, set by dragging a finger along the
// element. Value-changed listeners hear every change (methods get the
// value); released listeners hear the finger let go. An optional fill and
// handle element follow the value: the fill stretches from the start to the
// value, the handle sits at it; both are laid out inside their parents, and the
// handle's parent is the track a finger drags along (the slider itself when
// there is no handle).
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiCallbacks.h"

namespace rh {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Component {
  RH_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float value() const { return value_; }
  // Clamped to [min, max] (and rounded with wholeNumbers); listeners hear it
  // when the value changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float n);

  bool horizontal() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  }
  bool pressable() const { return interactable && isActiveAndEnabled(); }

  template <class T>
  void listenValueChanged(const T& target, BoundMethod<T> method) {
    changed_.add(target, std::move(method));
  }
  void listenValueChanged(std::function<void(const float&)> fn) { changed_.add(std::move(fn)); }
  template <class T>
  void listenReleased(const T& target, BoundMethod<T> method) {
    released_.add(target, std::move(method));
  }
  void listenReleased(std::function<void(const float&)> fn) { released_.add(std::move(fn)); }
  void clearListeners() {
    changed_.clear();
    released_.clear();
  }

  // The element a finger drags along: the handle's parent, else the slider.
  const GameObject& track() const;
  // Where along the track (0 at its start, 1 at its end) a screen point lies,
  // not clamped.
  float normalizedAt(Vec2 screenPoint, Vec2 screenSize) const;

  // Called by the interface system when the dragging finger lets go.
  void notifyReleased() const;

  void onCreate() override { setValueWithoutNotify(value_); }
  void onCloned(const CloneMap& map) override;

 private:
  float sanitize(float v) const;
  // NaN and infinities are refused with a warning: one would stay in the
  // value, and in everything driven by it, for good.
  bool refuses(float v) const;
  void updateVisuals();

  float value_ = 0;
  UiCallbacks<float> changed_, released_;
};

}  // namespace rh
