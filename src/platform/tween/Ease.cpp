/*
 * Maps easing curves between their enum values, their names and the functions that compute them.
 * One static table holds the three together, and both name lookup and evaluation scan it from the
 * top. The curve formulas come from tweeny, while the end points are fixed here before a formula
 * is reached.
 */
#include "platform/tween/Ease.h"

#include <cctype>
#include <cstdint>  // tweeny's headers use the fixed-width types without including this
#include <string>

#include <tweeny/tweeny.h>

namespace rh {
namespace {

// One row of the table. `name` points at a string literal, so easeName can hand it out without any
// ownership.
struct EaseEntry {
  Ease ease;
  const char* name;
  float (*fn)(float);
};

// Narrows a tweeny curve to the range 0 to 1, which gives the curves one plain function pointer
// type to store in the table.
template <class E>
float run(float t) {
  return E::run(t, 0.f, 1.f);
}

using e = tweeny::easing;
// A new Ease value needs a row here, or its name will not be found and it will evaluate as linear.
// Linear has to stay first because entry() falls back to row 0.
const EaseEntry kEases[] = {
    {Ease::Linear, "linear", run<e::linearEasing>},
    {Ease::EaseInSine, "easeInSine", run<e::sinusoidalInEasing>},
    {Ease::EaseOutSine, "easeOutSine", run<e::sinusoidalOutEasing>},
    {Ease::EaseInOutSine, "easeInOutSine", run<e::sinusoidalInOutEasing>},
    {Ease::EaseInQuad, "easeInQuad", run<e::quadraticInEasing>},
    {Ease::EaseOutQuad, "easeOutQuad", run<e::quadraticOutEasing>},
    {Ease::EaseInOutQuad, "easeInOutQuad", run<e::quadraticInOutEasing>},
    {Ease::EaseInCubic, "easeInCubic", run<e::cubicInEasing>},
    {Ease::EaseOutCubic, "easeOutCubic", run<e::cubicOutEasing>},
    {Ease::EaseInOutCubic, "easeInOutCubic", run<e::cubicInOutEasing>},
    {Ease::EaseInQuart, "easeInQuart", run<e::quarticInEasing>},
    {Ease::EaseOutQuart, "easeOutQuart", run<e::quarticOutEasing>},
    {Ease::EaseInOutQuart, "easeInOutQuart", run<e::quarticInOutEasing>},
    {Ease::EaseInQuint, "easeInQuint", run<e::quinticInEasing>},
    {Ease::EaseOutQuint, "easeOutQuint", run<e::quinticOutEasing>},
    {Ease::EaseInOutQuint, "easeInOutQuint", run<e::quinticInOutEasing>},
    {Ease::EaseInExpo, "easeInExpo", run<e::exponentialInEasing>},
    {Ease::EaseOutExpo, "easeOutExpo", run<e::exponentialOutEasing>},
    {Ease::EaseInOutExpo, "easeInOutExpo", run<e::exponentialInOutEasing>},
    {Ease::EaseInCirc, "easeInCirc", run<e::circularInEasing>},
    {Ease::EaseOutCirc, "easeOutCirc", run<e::circularOutEasing>},
    {Ease::EaseInOutCirc, "easeInOutCirc", run<e::circularInOutEasing>},
    {Ease::EaseInBack, "easeInBack", run<e::backInEasing>},
    {Ease::EaseOutBack, "easeOutBack", run<e::backOutEasing>},
    {Ease::EaseInOutBack, "easeInOutBack", run<e::backInOutEasing>},
    {Ease::EaseInElastic, "easeInElastic", run<e::elasticInEasing>},
    {Ease::EaseOutElastic, "easeOutElastic", run<e::elasticOutEasing>},
    {Ease::EaseInOutElastic, "easeInOutElastic", run<e::elasticInOutEasing>},
    {Ease::EaseInBounce, "easeInBounce", run<e::bounceInEasing>},
    {Ease::EaseOutBounce, "easeOutBounce", run<e::bounceOutEasing>},
    {Ease::EaseInOutBounce, "easeInOutBounce", run<e::bounceInOutEasing>},
};

// The result refers to static storage and stays valid; a value without a row gets the linear one.
const EaseEntry& entry(Ease ease) {
  for (const auto& x : kEases)
    if (x.ease == ease) return x;
  return kEases[0];
}

// Compares lengths first, so a prefix such as "easeIn" does not match "easeInSine".
bool sameName(std::string_view a, const char* b) {
  const std::string_view bv(b);
  if (a.size() != bv.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(bv[i])))
      return false;
  return true;
}

}  // namespace

// Returns nothing for an unknown name and leaves the fallback to the caller; TweenRequest::setEase
// keeps its current curve.
std::optional<Ease> easeFromName(std::string_view name) {
  for (const auto& x : kEases)
    if (sameName(name, x.name)) return x.ease;
  return std::nullopt;
}

const char* easeName(Ease ease) { return entry(ease).name; }

float evaluateEase(Ease ease, float t) {
  // Some curves (the exponential ones) only come close to their ends; a
  // finished tween must land exactly.
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  // With easeInQuad, t = 0.5 comes out as 0.25.
  return entry(ease).fn(t);
}

}  // namespace rh
