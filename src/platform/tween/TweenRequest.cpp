/*
 * Builds tween requests from the few values that a kind of animation needs. The factories go
 * through one helper that sets target, kind and duration; fields they leave alone keep the
 * defaults, and callers adjust them before handing the request to the tween system. Nothing moves
 * until then.
 */
#include "platform/tween/TweenRequest.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace rh {
namespace {

TweenRequest make(const GameObject& target, TweenKind kind, float seconds) {
  TweenRequest r;
  r.target = &target;
  r.kind = kind;
  r.duration = seconds;
  return r;
}

}  // namespace

TweenRequest TweenRequest::moveTo(const GameObject& target, const Vec3& position, float seconds) {
  TweenRequest r = make(target, TweenKind::MoveTo, seconds);
  r.vec = position;
  return r;
}

// `position` is where the object starts. The end is its position at the moment TweenSystem::start
// runs.
TweenRequest TweenRequest::moveFrom(const GameObject& target, const Vec3& position, float seconds) {
  TweenRequest r = make(target, TweenKind::MoveFrom, seconds);
  r.vec = position;
  return r;
}

TweenRequest TweenRequest::movePath(const GameObject& target, std::vector<Vec3> points, float seconds) {
  TweenRequest r = make(target, TweenKind::MovePath, seconds);
  r.path = std::move(points);
  return r;
}

// With the default axes the turn is interpolated between orientations, so whole extra turns are
// lost: 400 degrees lands like 40.
TweenRequest TweenRequest::rotateTo(const GameObject& target, const Vec3& eulerDegrees, float seconds) {
  TweenRequest r = make(target, TweenKind::RotateTo, seconds);
  r.vec = eulerDegrees;
  return r;
}

TweenRequest TweenRequest::scaleTo(const GameObject& target, const Vec3& scale, float seconds) {
  TweenRequest r = make(target, TweenKind::ScaleTo, seconds);
  r.vec = scale;
  return r;
}

TweenRequest TweenRequest::scaleFrom(const GameObject& target, const Vec3& scale, float seconds) {
  TweenRequest r = make(target, TweenKind::ScaleFrom, seconds);
  r.vec = scale;
  return r;
}

// `amount` is added to the current scale and is not a scale to reach: 0.1 on a scale of 1 swings
// to just under 1.1.
TweenRequest TweenRequest::punchScale(const GameObject& target, const Vec3& amount, float seconds) {
  TweenRequest r = make(target, TweenKind::PunchScale, seconds);
  r.vec = amount;
  return r;
}

TweenRequest TweenRequest::colorTo(const GameObject& target, const Color& color, float seconds) {
  TweenRequest r = make(target, TweenKind::ColorTo, seconds);
  r.color = color;
  return r;
}

// `onUpdate` is a method name, looked up on the receiver's components when the tween advances.
TweenRequest TweenRequest::value(const GameObject& target, float from, float to, float seconds,
                                 std::string onUpdate) {
  TweenRequest r = make(target, TweenKind::Value, seconds);
  r.from = from;
  r.to = to;
  r.onUpdate = std::move(onUpdate);
  return r;
}

// On a fresh request a misspelt name therefore leaves easeOutExpo in place.
bool TweenRequest::setEase(std::string_view name) {
  if (auto e = easeFromName(name)) {
    ease = *e;
    return true;
  }
  Log::warning("unknown ease curve '" + std::string(name) + "', keeping " + easeName(ease));
  return false;
}

}  // namespace rh
