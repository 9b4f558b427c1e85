#pragma once
// The standard easing curves, by the names scenes and game code use for them
// ("linear", "easeInOutSine", "easeOutBack", ...).
#include <optional>
#include <string_view>

namespace rh {

enum class Ease {
  Linear,
  EaseInSine, EaseOutSine, EaseInOutSine,
  EaseInQuad, EaseOutQuad, EaseInOutQuad,
  EaseInCubic, EaseOutCubic, EaseInOutCubic,
  EaseInQuart, EaseOutQuart, EaseInOutQuart,
  EaseInQuint, EaseOutQuint, EaseInOutQuint,
  EaseInExpo, EaseOutExpo, EaseInOutExpo,
  EaseInCirc, EaseOutCirc, EaseInOutCirc,
  EaseInBack, EaseOutBack, EaseInOutBack,
  EaseInElastic, EaseOutElastic, EaseInOutElastic,
  EaseInBounce, EaseOutBounce, EaseInOutBounce,
};

// The curve a request gets when it names none.
constexpr Ease kDefaultEase = Ease::EaseOutExpo;

// Case-insensitive: "easeOutBack" and "EaseOutBack" are the same curve.
std::optional<Ease> easeFromName(std::string_view name);
const char* easeName(Ease ease);

// Eased progress for t in [0, 1]: exactly 0 at t <= 0 and 1 at t >= 1. In
// between, back and elastic curves leave [0, 1] (that is their overshoot).
float evaluateEase(Ease ease, float t);

}  // namespace rh
