/*
 * Registers a scene in which presses, clicks, slider moves and two keys end up as log lines with
 * the frame number, so a scripted run can be compared frame by frame. Input arrives in two ways:
 * one page component receives the events bound with listen calls, while a probe on the held
 * buttons overrides the pointer hooks. The page also polls the keys on each update. The pop-up is
 * built together with the rest, but its canvas starts disabled.
 */
#include "demo/UiDemo.h"

#include <cstdio>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace rh {
namespace {

// Uses the frame count instead of the time, so a line names the exact tick that handled the input.
std::string frameTag(const World& w) { return " at frame " + std::to_string(w.time().frameCount); }

// A button that acts while it is held, as the brake does.
class HoldProbe final : public Component {
  // Sits on the same object as a Button, so press and release are logged separately from the click
  // that the page receives.
  RH_COMPONENT(HoldProbe)
 public:
  void onPointerDown(const PointerEvent& e) override { Log::info("ui down " + e.objectName + frameTag(world())); }
  void onPointerUp(const PointerEvent& e) override { Log::info("ui up " + e.objectName + frameTag(world())); }
};

// A page that routes taps by the pressed object's name.
class PageProbe final : public Component {
  RH_COMPONENT(PageProbe)
 public:
  static void registerMethods(Methods<PageProbe>& m) {
    m.add("OnButtonClick", &PageProbe::OnButtonClick);
    m.add("OnAccelerometerSlider", &PageProbe::OnAccelerometerSlider);
    m.add("OnAccelSliderClick", &PageProbe::OnAccelSliderClick);
  }
  void OnButtonClick(const std::string& name) { Log::info("ui click " + name + frameTag(world())); }
  // Two decimals keep the line short and steady, since tiny float differences do not show.
  void OnAccelerometerSlider(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "ui slider %.2f", v);
    Log::info(buf + frameTag(world()));
  }
  void OnAccelSliderClick() { Log::info("ui slider released" + frameTag(world())); }
  void onUpdate() override {
    // Without an input system there is nothing to poll, and the keys are skipped.
    if (const Input* in = InputSystem::of(world()))
      for (const char* k : {"Space", "W"})
        if (in->keyDown(k)) Log::info(std::string("key ") + k + frameTag(world()));
  }
};

// Creates an element whose anchors and pivot are the same point of the parent, always with an
// Image. It returns the object so that the caller can add the control it needs.
GameObject& place(World& w, const std::string& name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject& o = w.createObject(name, &parent);
  auto& rt = o.addComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
  rt.setAnchoredPosition(pos);
  rt.sizeDelta = size;
  o.addComponent<Image>().sprite = "button";
  return o;
}

// Every button is bound to the same page method, which tells them apart by the name it is given;
// two buttons with one name would look alike in the log.
Button& button(World& w, const std::string& name, Transform& parent, Vec2 anchor, Vec2 pos, PageProbe& page) {
  GameObject& o = place(w, name, parent, anchor, pos, {160, 120});
  auto& b = o.addComponent<Button>();
  b.listen(PointerEventType::Click, page, RH_METHOD(PageProbe, OnButtonClick));
  return b;
}

}  // namespace

void registerUiDemo(World& world) {
  world.registerScene("UiDemo", [](SceneBuild& b) {
    World& w = b.world;
    UiSystem::install(w);
    GameObject& director = w.createObject("UiDirector");
    // The page is created before the controls because each of them is bound to it by reference.
    PageProbe& page = director.addComponent<PageProbe>();

    GameObject& hud = w.createObject("HUD");
    hud.addComponent<Canvas>();
    button(w, "Brake", hud.transform(), {0, 0}, {40, 40}, page).gameObject().addComponent<HoldProbe>();
    // Brake covers x from 40 to 200, so a start at 240 leaves a gap of 40 between the two.
    button(w, "Horn", hud.transform(), {0, 0}, {240, 40}, page).gameObject().addComponent<HoldProbe>();
    button(w, "BTN_PLAY", hud.transform(), {0.5f, 0.5f}, {0, 0}, page);
    GameObject& accel = place(w, "Accelerometer", hud.transform(), {1, 0}, {-40, 40}, {80, 400});
    auto& slider = accel.addComponent<Slider>();
    // The control is 80 wide and 400 high, so its value has to grow upwards instead of sideways.
    slider.direction = SliderDirection::BottomToTop;
    slider.listenValueChanged(page, RH_METHOD(PageProbe, OnAccelerometerSlider));
    // Letting go is a separate event without a value, so the log shows where a drag ended.
    slider.listenReleased(page, RH_METHOD(PageProbe, OnAccelSliderClick));
    GameObject& speed = place(w, "SpeedText", hud.transform(), {0, 1}, {40, -40}, {200, 60});
    // The helper has given this element an image; switching it off leaves just the text. The
    // lookup cannot fail, because the helper always adds one.
    speed.getComponent<Image>()->setEnabled(false);
    speed.addComponent<Text>().text = "0";

    GameObject& popup = w.createObject("PausePopUp");
    auto& popupCanvas = popup.addComponent<Canvas>();
    popupCanvas.sortOrder = 10;
    // Just the canvas is disabled: the pop-up's object and its Resume button exist from the start,
    // so showing it later takes no building.
    popupCanvas.setEnabled(false);
    button(w, "Resume", popup.transform(), {0.5f, 0.5f}, {0, -200}, page);
  });
}

}  // namespace rh
