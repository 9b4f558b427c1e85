#pragma once
// A small interface for the tests: a canvas, elements placed in
// reference-screen units, and a log of every pointer event and routed name.
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace rh::test {

inline std::vector<std::string>& events() {
  static std::vector<std::string> log;
  return log;
}

// Logs the hooks of the element it sits on.
class Recorder final : public Component {
  RH_COMPONENT(Recorder)
 public:
  void onPointerDown(const PointerEvent& e) override { events().push_back("down " + e.objectName); }
  void onPointerUp(const PointerEvent& e) override { events().push_back("up " + e.objectName); }
  void onPointerClick(const PointerEvent& e) override { events().push_back("click " + e.objectName); }
};

// A page that routes presses by the pressed object's name.
class Router final : public Component {
  RH_COMPONENT(Router)
 public:
  static void registerMethods(Methods<Router>& m) {
    m.add("OnButtonClick", &Router::OnButtonClick);
    m.add("OnSlider", &Router::OnSlider);
    m.add("OnSliderReleased", &Router::OnSliderReleased);
  }
  void OnButtonClick(const std::string& name) { events().push_back("route " + name); }
  void OnSlider(float v) { values.push_back(v); }
  void OnSliderReleased() { events().push_back("released"); }
  std::vector<float> values;
};

class UiScene {
 public:
  UiScene() : ui(UiSystem::install(world)), input(*InputSystem::of(world)) {
    events().clear();
    canvasObject.addComponent<Canvas>();
  }

  // An element with its lower-left corner at (x, y) on the reference screen.
  GameObject& element(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
    GameObject& o = world.createObject(name, &(parent ? *parent : canvasObject).transform());
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.setAnchoredPosition({x, y});
    rt.sizeDelta = {w, h};
    return o;
  }

  Button& button(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
    GameObject& o = element(name, x, y, w, h, parent);
    o.addComponent<Image>();
    o.addComponent<Recorder>();
    auto& b = o.addComponent<Button>();
    b.listen(PointerEventType::Click, router, RH_METHOD(Router, OnButtonClick));
    return b;
  }

  Vec2 centre(const GameObject& o) const {
    const Rect r = *ui.shownRect(o);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  void finger(int64_t id, TouchAction a, Vec2 p) { input.feedTouch(id, a, p.x, p.y); }
  void frame() { world.tick(1.f / 60); }

  World world;
  UiSystem& ui;
  Input& input;
  GameObject& canvasObject = world.createObject("Canvas");
  Router& router = world.createObject("Page").addComponent<Router>();
};

}  // namespace rh::test
