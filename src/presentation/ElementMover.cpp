/*
 * Moves an element between its rest pose and an outside pose with tweens for position, scale and
 * colour. Both directions first record the rest pose if needed, then stop the object's running
 * tweens, then start one for each effect in use. Entry jumps to its starting pose first, whereas
 * exit leaves from wherever the element is, so it can cut an entry short.
 */
#include "presentation/ElementMover.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/tween/ColorTarget.h"
#include "platform/tween/TweenSystem.h"

void ElementMover::onStart() { TakeRest(); }

// Records once only, because later calls may find the element displaced or shrunk. PlayEntry and
// PlayExit call it as well, since another component's onStart can play an animation before this
// one's has run.
void ElementMover::TakeRest() {
  if (hasRest_) return;
  hasRest_ = true;
  rest_ = transform().localPosition();
  restScale_ = transform().localScale();
  if (auto* c = gameObject().getComponent<rh::ColorTarget>()) restColor_ = c->color();
}

// Measures from the rest position, not the current one, so repeated plays do not drift. With rest
// y 100 and distance 600, Up gives y 700.
rh::Vec3 ElementMover::OutsidePosition() const {
  rh::Vec3 p = rest_;
  switch (_moveMode) {
    case eMOVE_MODE::Up: p.y += distance; break;
    case eMOVE_MODE::Down: p.y -= distance; break;
    case eMOVE_MODE::Left: p.x -= distance; break;
    case eMOVE_MODE::Right: p.x += distance; break;
  }
  return p;
}

// Replaces only the alpha, so each target keeps its own red, green and blue.
void ElementMover::ApplyAlpha(float alpha) {
  for (auto* c : gameObject().getComponents<rh::ColorTarget>()) {
    rh::Color col = c->color();
    col.a = alpha;
    c->setColor(col);
  }
}

void ElementMover::PlayEntry() {
  TakeRest();
  rh::TweenSystem& tweens = rh::TweenSystem::install(world());
  rh::GameObject& self = gameObject();
  tweens.stopAll(self);
  auto finish = [&](rh::TweenRequest r) {
    r.delay = delay;
    r.ease = ease;
    r.loop = loop;
    r.unscaledTime = true;
    tweens.start(r);
  };
  if (distance != 0) {
    // The starting pose is set immediately, not after the delay, so the element waits outside
    // instead of showing at rest.
    transform().setLocalPosition(OutsidePosition());
    auto r = rh::TweenRequest::moveTo(self, rest_, duration);
    r.local = true;
    finish(r);
  }
  if (scale) {
    transform().setLocalScale({0, 0, 0});
    finish(rh::TweenRequest::scaleTo(self, restScale_, duration));
  }
  if (fade) {
    ApplyAlpha(0);
    finish(rh::TweenRequest::colorTo(self, restColor_, duration));
  }
}

void ElementMover::PlayExit() {
  TakeRest();
  rh::TweenSystem& tweens = rh::TweenSystem::install(world());
  rh::GameObject& self = gameObject();
  tweens.stopAll(self);
  // Unlike the entry, this leaves the request's loop setting untouched, so the loop field affects
  // entries only.
  auto finish = [&](rh::TweenRequest r) {
    r.delay = reverseDelay;
    r.ease = reverseEase;
    r.unscaledTime = true;
    tweens.start(r);
  };
  if (distance != 0) {
    auto r = rh::TweenRequest::moveTo(self, OutsidePosition(), duration);
    r.local = true;
    finish(r);
  }
  if (scale) finish(rh::TweenRequest::scaleTo(self, {0, 0, 0}, duration));
  if (fade) {
    rh::Color clear = restColor_;
    clear.a = 0;
    finish(rh::TweenRequest::colorTo(self, clear, duration));
  }
}
