#include "presentation/UIButtonClickAnimation.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenSystem.h"

void UIButtonClickAnimation::onStart() {
  mv_ButtonOnClickDefault = {1, 1, 1};
  mv_ButtonOnClick = {0.9f, 0.9f, 0.9f};
  mv_ButtonScale = {0.9f, 0.9f, 0.9f};
}

void UIButtonClickAnimation::RequestToOnScale(std::string_view _btnName) {
  const bool driving = _btnName == "Halt" || _btnName == "Reverse" || _btnName == "Horn";
  mv_ButtonScale = driving ? mv_ButtonOnClick : mv_ButtonOnClickDefault;
}

void UIButtonClickAnimation::onPointerDown(const rh::PointerEvent& /*e*/) {
  RequestToOnScale(gameObject().name());
  // A release tween still springing back must not pull the button down again.
  rh::TweenSystem::install(world()).stopAll(gameObject());
  transform().setLocalScale(mv_ButtonScale + rh::Vec3(0.2f, 0.2f, 0.2f));
}

void UIButtonClickAnimation::onPointerUp(const rh::PointerEvent& /*e*/) {
  RequestToOnScale(gameObject().name());
  auto r = rh::TweenRequest::scaleTo(gameObject(), mv_ButtonScale, kReleaseSeconds);
  r.ease = rh::Ease::EaseOutBack;
  // Buttons of a pause pop-up are pressed while the game is frozen.
  r.unscaledTime = true;
  rh::TweenSystem::install(world()).start(r);
}
