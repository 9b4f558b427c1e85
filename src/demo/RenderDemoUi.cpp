/*
 * Builds the interface as nested rectangles: two helpers create an object with its RectTransform,
 * and the builder hangs images, text and controls on them. It then returns references to the three
 * parts that the scene wires up itself. The world owns the objects, so those references must not
 * be used after the scene's objects are gone.
 */
#include "demo/RenderDemoUi.h"

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace rh {
namespace {

// One point serves as both anchors and the pivot, so pos is the offset from a point of the parent
// to the same point of the element. With anchor {0, 1} and pos {24, -24} the top left corner sits
// 24 in and 24 down from the parent's.
RectTransform& element(World& w, const std::string& name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject& o = w.createObject(name, &parent);
  auto& rt = o.addComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
  rt.setAnchoredPosition(pos);
  rt.sizeDelta = size;
  return rt;
}

RectTransform& stretched(World& w, const std::string& name, Transform& parent) {
  GameObject& o = w.createObject(name, &parent);
  auto& rt = o.addComponent<RectTransform>();
  // Anchors on opposite corners with no extra size make the element exactly as large as its
  // parent, and it follows when the parent changes.
  rt.setAnchors({0, 0}, {1, 1});
  rt.sizeDelta = {0, 0};
  return rt;
}

Text& label(GameObject& o, const std::string& text, float size, TextAlign align, Color color) {
  auto& t = o.addComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.alignment = align;
  t.setColor(color);
  return t;
}

}  // namespace

RenderDemoUi buildRenderDemoUi(World& w) {
  UiSystem::install(w);
  GameObject& hud = w.createObject("HUD");
  hud.addComponent<Canvas>();
  Transform& root = hud.transform();

  // Title on a dark strip at the top left.
  RectTransform& strip = element(w, "TitleStrip", root, {0, 1}, {24, -24}, {520, 64});
  strip.gameObject().addComponent<Image>().setColor({0.08f, 0.1f, 0.14f, 0.72f});
  label(stretched(w, "Title", strip.transform()).gameObject(), "Railhead render demo", 30, TextAlign::Center,
        {1, 1, 1, 1});

  // Texture speed slider, bottom left, with its caption above.
  RectTransform& caption = element(w, "SpeedCaption", root, {0, 0}, {40, 112}, {360, 36});
  label(caption.gameObject(), "Sign scroll speed", 24, TextAlign::Left, {1, 1, 1, 1});
  RectTransform& track = element(w, "SpeedSlider", root, {0, 0}, {40, 44}, {400, 72});
  track.gameObject().addComponent<Image>().sprite = "DirectionTrack";
  auto& slider = track.gameObject().addComponent<Slider>();
  // The area is 32 narrower than the track, which leaves a margin of 16 at each end of the fill.
  RectTransform& fillArea = element(w, "FillArea", track.transform(), {0.5f, 0.5f}, {0, 0}, {368, 28});
  RectTransform& fill = stretched(w, "Fill", fillArea.transform());
  fill.gameObject().addComponent<Image>().sprite = "DirectionFill";
  // An area 330 wide plus half a 72 wide handle at each end comes to 402, so at its limits the
  // handle reaches about the ends of the 400 wide track.
  RectTransform& handleArea = element(w, "HandleArea", track.transform(), {0.5f, 0.5f}, {0, 0}, {330, 72});
  RectTransform& handle = element(w, "Handle", handleArea.transform(), {0.5f, 0.5f}, {0, 0}, {72, 72});
  // The handle now stretches over the area's height. Its extra height must therefore drop to 0;
  // the 72 set above would be added to the parent's 72 and make it 144 high.
  handle.anchorMin.y = 0, handle.anchorMax.y = 1, handle.sizeDelta = {72, 0};
  handle.gameObject().addComponent<Image>().sprite = "DirectionHandle";
  slider.fillRect = &fill;
  slider.handleRect = &handle;
  slider.minValue = 0;
  slider.maxValue = 2;
  // The value comes after the range it has to lie in, and is set silently because it is a starting
  // state and not a player's move.
  slider.setValueWithoutNotify(0.5f);

  // The lamp button, bottom right: it clicks, then switches the lamp.
  RectTransform& button = element(w, "LampButton", root, {1, 0}, {-40, 40}, {240, 104});
  button.gameObject().addComponent<Image>().sprite = "ButtonOrange";
  auto& click = button.gameObject().addComponent<AudioSource>();
  click.setClip(AudioClip::named("ButtonClick"));
  auto& b = button.gameObject().addComponent<Button>();
  // The listener outlives this function, so it holds its own copy of the reference and tests it at
  // each click.
  const Ref<AudioSource> sound = &click;
  b.listen(PointerEventType::Click, [sound](const PointerEvent&) {
    if (AudioSource* s = sound.get()) s->play();
  });
  label(stretched(w, "LampButtonLabel", button.transform()).gameObject(), "Lamp", 34, TextAlign::Center,
        {1, 1, 1, 1});

  // Beside it, a ring that fills up until the lamp switches by itself.
  RectTransform& dial = element(w, "LampDial", root, {1, 0}, {-300, 52}, {80, 80});
  dial.gameObject().addComponent<Image>().sprite = "RoundButtonGrey";
  Image& ring = stretched(w, "LampDialFill", dial.transform()).gameObject().addComponent<Image>();
  ring.sprite = "RoundButtonGreen";
  ring.fill = FillDirection::Radial;
  RectTransform& icon = element(w, "LampDialIcon", dial.transform(), {0.5f, 0.5f}, {0, 0}, {52, 52});
  icon.gameObject().addComponent<Image>().sprite = "IconLights";
  // The order must follow the members of RenderDemoUi.
  return {slider, b, ring};
}

}  // namespace rh
