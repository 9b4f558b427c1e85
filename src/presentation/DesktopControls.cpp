/*
 * Turns key and gamepad state into touches and slider moves, one row of the bindings table at a
 * time. Hold and Click rows feed a finger to the input, while slider rows change the slider's
 * value directly. A row's index also selects its entry in state_ and its touch id, which is how a
 * later update finds what an earlier one began. Whatever press puts down, lift has to raise, on
 * key release or when the component is disabled.
 */
#include "presentation/DesktopControls.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace {

using Action = DesktopControls::Action;

// The first element of that name that is on screen now; several objects may
// share a name (a horn zone on the track and the horn button).
rh::GameObject* findShown(const rh::World& world, const rh::UiSystem& ui, std::string_view name, rh::Vec2* centre) {
  // Walks depth first with an explicit stack, so of several shown elements with one name the last
  // root or last sibling is found first. An inactive object is dropped with its whole subtree; a
  // match that has no shown rectangle is passed over, but its children are still searched.
  std::vector<rh::GameObject*> stack = world.rootObjects();
  while (!stack.empty()) {
    rh::GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    if (o->name() == name)
      if (auto r = ui.shownRect(*o)) {
        if (centre) *centre = {r->x + r->width / 2, r->y + r->height / 2};
        return o;
      }
    for (rh::Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
  }
  return nullptr;
}

// The test is a pointer to a member function, so one loop serves both key and keyDown. Unused
// slots in the key array are empty names and are skipped.
bool anyKey(const rh::Input& in, const DesktopControls::Binding& b, bool (rh::Input::*test)(std::string_view) const) {
  for (std::string_view k : b.keys)
    if (!k.empty() && (in.*test)(k)) return true;
  return false;
}

}  // namespace

// A row added here needs kBindingCount raised with it, because an array initialiser with too many
// rows does not compile.
const std::array<DesktopControls::Binding, DesktopControls::kBindingCount>& DesktopControls::bindings() {
  static const std::array<Binding, kBindingCount> table = {{
      // Keyboard first, then the gamepad: the right trigger opens the lever,
      // the left one brakes, the stick throws the direction slider.
      {{"W", "Up", "Pad RT", "Pad Up"}, {"Accelerometer", ""}, Action::SliderUp, 1.5f},
      {{"S", "Down", "Pad Down", "Pad LB"}, {"Accelerometer", ""}, Action::SliderDown, 1.5f},
      {{"D", "Right", "Pad Stick Right", "Pad Right"}, {"DirectionChangeSlider", ""}, Action::SliderUp, 0.3f},
      {{"A", "Left", "Pad Stick Left", "Pad Left"}, {"DirectionChangeSlider", ""}, Action::SliderDown, 0.3f},
      {{"Space", "Pad LT"}, {"Brake", ""}, Action::Hold, 0},
      {{"R", "Pad B"}, {"Reverse", ""}, Action::Hold, 0},
      {{"H", "Pad A"}, {"Horn", ""}, Action::Hold, 0},
      {{"C", "Pad Y"}, {"CameraButton", ""}, Action::Click, 0},
      // One key in and out of the pause: the pause pop-up hides the pause button.
      {{"P", "Escape", "Pad Start"}, {"PauseButton", "Resume"}, Action::Click, 0},
      {{"L", "Pad X"}, {"Light", ""}, Action::Click, 0},
  }};
  return table;
}

DesktopControls* DesktopControls::Instance() { return rh::InstanceOf<DesktopControls>::get(); }

rh::GameObject* DesktopControls::shownElement(const Binding& b, rh::Vec2* centre) const {
  const rh::UiSystem* ui = rh::UiSystem::of(world());
  if (!ui) return nullptr;
  for (std::string_view name : b.elements)
    if (!name.empty())
      if (rh::GameObject* o = findShown(world(), *ui, name, centre)) return o;
  return nullptr;
}

// Does nothing when no element is shown, so fingerDown stays false and the matching lift is
// skipped too. The touch id is the base plus the row index: Space, in row 4, becomes finger
// 3000004.
void DesktopControls::press(size_t i, rh::Input& in) {
  rh::Vec2 at;
  if (!shownElement(bindings()[i], &at)) return;
  in.feedTouch(kKeyTouchBase + static_cast<int64_t>(i), rh::TouchAction::Down, at.x, at.y);
  state_[i].fingerDown = true;
  state_[i].at = at;
}

void DesktopControls::lift(size_t i, rh::Input& in) {
  if (!state_[i].fingerDown) return;
  state_[i].fingerDown = false;
  // Uses the stored point, since the element may have moved or been hidden after the press.
  in.feedTouch(kKeyTouchBase + static_cast<int64_t>(i), rh::TouchAction::Up, state_[i].at.x, state_[i].at.y);
}

void DesktopControls::slide(size_t i, float dt) {
  const Binding& b = bindings()[i];
  rh::GameObject* o = shownElement(b, nullptr);
  rh::Slider* s = o ? o->getComponent<rh::Slider>() : nullptr;
  if (!s || !s->pressable()) return;
  // A finger on the slider has the last word.
  if (const rh::UiSystem* ui = rh::UiSystem::of(world()); ui && ui->isHeld(*o)) return;
  const float range = s->maxValue - s->minValue;
  // For a slider from 0 to 1 with travelSeconds 1.5, a frame of 0.03 s moves it by 0.02. A travel
  // time of 0 jumps the whole range in one step.
  const float step = b.travelSeconds > 0 ? range * dt / b.travelSeconds : range;
  // Set only once the slider can really be moved, so endSlide reports no release for a key that
  // had no effect.
  state_[i].sliding = true;
  s->setValue(s->value() + (b.action == Action::SliderUp ? step : -step));
}

void DesktopControls::endSlide(size_t i) {
  if (!state_[i].sliding) return;
  state_[i].sliding = false;
  // The element is looked up again here; if it is no longer shown, the slide ends without a
  // release report.
  if (rh::GameObject* o = shownElement(bindings()[i], nullptr))
    if (const rh::Slider* s = o->getComponent<rh::Slider>()) s->notifyReleased();
}

void DesktopControls::onUpdate() {
  rh::Input* in = rh::InputSystem::of(world());
  if (!in) return;
  // Unscaled time keeps the sliders' speed independent of the game's time scale.
  const float dt = world().time().unscaledDeltaTime;
  for (size_t i = 0; i < kBindingCount; ++i) {
    const Binding& b = bindings()[i];
    const bool held = anyKey(*in, b, &rh::Input::key);
    const bool wentDown = anyKey(*in, b, &rh::Input::keyDown);
    switch (b.action) {
      case Action::Hold:
        // Needs the moment the key goes down, so a key already held when its button appears does
        // not press it.
        if (wentDown && !state_[i].fingerDown) press(i, *in);
        if (!held) lift(i, *in);
        break;
      case Action::Click:
        if (wentDown) {
          press(i, *in);
          lift(i, *in);
        }
        break;
      case Action::SliderUp:
      case Action::SliderDown:
        if (held)
          slide(i, dt);
        else
          endSlide(i);
        break;
    }
  }
}

// Updates may stop here with a key still held, so the fingers are raised now. Slides are only
// forgotten, with no release reported.
void DesktopControls::onDisable() {
  rh::Input* in = rh::InputSystem::of(world());
  for (size_t i = 0; i < kBindingCount; ++i) {
    if (in) lift(i, *in);
    state_[i].sliding = false;
  }
}
