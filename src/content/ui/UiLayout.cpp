/*
 * Turns a JSON layout into live interface objects. A Builder walks the file from each canvas down
 * through its elements, making an object, giving it a rectangle, then the components its kind asks
 * for, then its children. Fields are checked as they are read, and a bad one throws rh::DataError
 * out of the whole walk; build catches it, stores the message and destroys what the Builder
 * recorded. Checking a file is the same walk in a throwaway world, so there is no second set of
 * rules to keep in step.
 */
#include "content/ui/UiLayout.h"

#include <cmath>
#include <initializer_list>
#include <map>

#include "content/AssetFolder.h"
#include "core/Enumerations.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/ButtonAnims.h"
#include "presentation/ElementMover.h"
#include "presentation/UIButtonClickAnimation.h"

using rh::DataReader;
using rh::GameObject;
using rh::Vec2;

namespace {

void onlyKeys(const DataReader& r, std::initializer_list<const char*> keys, const char* what) {
  r.allowOnly(keys, what);
}

// Points and sizes on the reference screen, with room to spare off it.
constexpr double kMaxUnits = 100000;
// Elements inside elements: a real layout is a few deep.
constexpr int kMaxDepth = 12;

// The fallback covers only a missing key; a malformed value is refused. Array and size are tested
// first so that j[0] and j[1] exist, and the final reads rely on fail not returning. [110, 120]
// passes, [110] does not.
Vec2 vec2(const DataReader& r, const std::string& key, Vec2 fallback) {
  if (!r.has(key)) return fallback;
  const auto& j = r[key].json();
  auto within = [](const nlohmann::json& v) { return v.is_number() && std::abs(v.get<double>()) <= kMaxUnits; };
  if (!j.is_array() || j.size() != 2 || !within(j[0]) || !within(j[1]))
    r.fail(key, "must be a list of two numbers [x, y], each within -100000 to 100000, got " + j.dump());
  return {j[0].get<float>(), j[1].get<float>()};
}

// Looks the name up while loading, so a misspelt sprite is reported with its field. The sprites
// must therefore be registered before a layout is built or even checked.
std::string sprite(const DataReader& r, const std::string& key) {
  const std::string name = r.string(key);
  if (!rh::SpriteRegistry::shared().has(name)) r.fail(key, "is not a sprite of the game, got \"" + name + "\"");
  return name;
}

// Lower and upper anchor corners as fractions of the parent, y up. Equal corners pin to a point;
// "stretch" spans the parent. The names must match the choices in layout(): a name missing here
// would make at() throw std::out_of_range, which build does not catch.
const std::map<std::string, std::pair<Vec2, Vec2>>& anchors() {
  static const std::map<std::string, std::pair<Vec2, Vec2>> a = {
      {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}}, {"top", {{0.5f, 1}, {0.5f, 1}}},    {"bottom", {{0.5f, 0}, {0.5f, 0}}},
      {"left", {{0, 0.5f}, {0, 0.5f}}},         {"right", {{1, 0.5f}, {1, 0.5f}}},  {"topLeft", {{0, 1}, {0, 1}}},
      {"topRight", {{1, 1}, {1, 1}}},           {"bottomLeft", {{0, 0}, {0, 0}}},   {"bottomRight", {{1, 0}, {1, 0}}},
      {"stretch", {{0, 0}, {1, 1}}}};
  return a;
}

rh::TextAlign alignOf(const DataReader& r) {
  const std::string a = r.choice("align", {"left", "center", "right", "topLeft", "top", "topRight", "bottomLeft", "bottom", "bottomRight"}, "center");
  // Has to hold each name offered to choice() above, for the same reason as the anchors.
  static const std::map<std::string, rh::TextAlign> m = {
      {"left", rh::TextAlign::Left},       {"center", rh::TextAlign::Center},   {"right", rh::TextAlign::Right},
      {"topLeft", rh::TextAlign::TopLeft}, {"top", rh::TextAlign::Top},         {"topRight", rh::TextAlign::TopRight},
      {"bottomLeft", rh::TextAlign::BottomLeft}, {"bottom", rh::TextAlign::Bottom}, {"bottomRight", rh::TextAlign::BottomRight}};
  return m.at(a);
}

class Builder {
 public:
  Builder(rh::World& world, const UiLayout::Behaviour& behaviour) : world_(world), behaviour_(behaviour) {}

  void canvas(const DataReader& r, rh::Transform* parent, int depth = 0) {
    onlyKeys(r, {"name", "sortOrder", "shown", "popup", "modal", "navigable", "backButton", "elements"}, "a canvas");
    GameObject& o = make(r.string("name"), parent);
    auto& rt = o.addComponent<rh::RectTransform>();
    rt.setAnchors({0, 0}, {1, 1});
    rt.sizeDelta = {0, 0};
    auto& c = o.addComponent<rh::Canvas>();
    c.sortOrder = r.integer("sortOrder", 0, -1000, 1000);
    // "shown" switches only the Canvas component; the object itself stays active.
    c.setEnabled(r.boolean("shown", true));
    c.modal = r.boolean("modal", false);
    c.keyboardNavigation = r.boolean("navigable", false);
    c.backButton = r.string("backButton", "");
    if (r.has("popup")) {
      const DataReader p = r.object("popup");
      onlyKeys(p, {"blackScreen"}, "a pop-up");
      auto& anims = o.addComponent<ButtonAnims>();
      anims.blackScreen = p.boolean("blackScreen", true);
      if (anims.blackScreen) {
        // Made before the elements, so it is the first child and lies behind them. Its image
        // starts disabled and the object is handed to ButtonAnims.
        GameObject& back = make("BlackScreen", &o.transform());
        auto& brt = back.addComponent<rh::RectTransform>();
        brt.setAnchors({0, 0}, {1, 1});
        brt.sizeDelta = {0, 0};
        auto& img = back.addComponent<rh::Image>();
        img.setColor({0, 0, 0, 0.55f});
        img.setEnabled(false);
        anims._blackTexture = &back;
      }
    }
    for (const DataReader& e : r.array("elements").items()) element(e, o.transform(), depth + 1);
  }

 private:
  // Objects must be created through here: build can only take back what is in made_, and it relies
  // on parents being recorded before their children.
  GameObject& make(const std::string& name, rh::Transform* parent) {
    GameObject& o = world_.createObject(name, parent);
    made_.push_back(&o);
    return o;
  }

  rh::RectTransform& layout(GameObject& o, const DataReader& r, Vec2 defaultSize) {
    auto& rt = o.addComponent<rh::RectTransform>();
    const std::string anchor =
        r.choice("anchor", {"center", "top", "bottom", "left", "right", "topLeft", "topRight", "bottomLeft", "bottomRight", "stretch"},
                 "center");
    rt.setAnchors(anchors().at(anchor).first, anchors().at(anchor).second);
    rt.pivot = vec2(r, "pivot", {0.5f, 0.5f});
    // The size is added to the span between the anchors, so a stretched element defaults to zero,
    // an exact fit, where the usual default would make it overhang its parent.
    rt.sizeDelta = vec2(r, "size", anchor == "stretch" ? Vec2(0, 0) : defaultSize);
    rt.setAnchoredPosition(vec2(r, "position", {0, 0}));
    return rt;
  }

  GameObject& child(GameObject& parent, const std::string& name, Vec2 minAnchor, Vec2 maxAnchor, Vec2 size) {
    GameObject& o = make(name, &parent.transform());
    auto& rt = o.addComponent<rh::RectTransform>();
    rt.setAnchors(minAnchor, maxAnchor);
    rt.sizeDelta = size;
    return o;
  }

  // Both copies read the same fields, so words, size, font and alignment agree; only the colour
  // key differs, and "shadow" holds the colour itself.
  void label(GameObject& o, const DataReader& r, const char* colorKey) {
    if (r.has("shadow")) {
      // A dark copy a little below and to the right, drawn first: words stay
      // readable over a busy picture.
      GameObject& s = child(o, o.name() + "Shadow", {0, 0}, {1, 1}, {0, 0});
      s.getComponent<rh::RectTransform>()->setAnchoredPosition({2, -3});
      text(s, r, "shadow", {0, 0, 0, 0.6f});
    }
    text(o, r, colorKey, {1, 1, 1, 1});
  }

  void text(GameObject& o, const DataReader& r, const char* colorKey, rh::Color fallback) {
    auto& t = o.addComponent<rh::Text>();
    t.text = r.string("text", "");
    t.fontSize = r.number("fontSize", 28.f, 6.f, 200.f);
    t.font = r.choice("font", {"Regular", "Bold"}, "Regular");
    t.alignment = alignOf(r);
    t.setColor(r.color(colorKey, fallback));
  }

  void element(const DataReader& r, rh::Transform& parent, int depth) {
    // Tested before anything is made, which bounds the recursion. A canvas's own elements count as
    // depth 1, so the twelfth level passes and the thirteenth fails.
    if (depth > kMaxDepth)
      r.fail("", "lies " + std::to_string(depth) + " elements deep; a layout may nest at most " +
                     std::to_string(kMaxDepth));
    // One list serves all the kinds handled below, so "handle" on an image is accepted and simply
    // not read.
    onlyKeys(r,
             {"name", "kind", "anchor", "pivot", "position", "size", "sprite", "color", "text", "fontSize", "font", "align",
              "textColor", "shadow", "icon", "iconSize", "iconPosition", "caption", "captionSize", "active", "raycast",
              "behaviour", "animate", "direction", "min", "max", "value", "fill", "fillMode", "slice", "handle", "handleSize",
              "fillInset", "children"},
             "an interface element");
    const std::string kind = r.choice("kind", {"group", "image", "text", "button", "slider", "canvas"});
    if (kind == "canvas") {
      canvas(r, &parent, depth);
      return;
    }
    GameObject& o = make(r.string("name"), &parent);
    layout(o, r, kind == "text" ? Vec2(300, 60) : Vec2(100, 100));
    if (kind == "text") {
      label(o, r, "color");
    } else if (kind != "group") {
      auto& img = o.addComponent<rh::Image>();
      if (r.has("sprite")) img.sprite = sprite(r, "sprite");
      img.setColor(r.color("color", {1, 1, 1, 1}));
      // Buttons and sliders take pointer hits by default, plain images do not.
      img.raycastTarget = r.boolean("raycast", kind != "image");
      img.slice = r.number("slice", 0.f, 0.f, 512.f);
      if (r.has("fillMode")) {
        static const std::map<std::string, rh::FillDirection> fills = {
            {"leftToRight", rh::FillDirection::LeftToRight}, {"rightToLeft", rh::FillDirection::RightToLeft},
            {"bottomToTop", rh::FillDirection::BottomToTop}, {"topToBottom", rh::FillDirection::TopToBottom},
            {"radial", rh::FillDirection::Radial}};
        img.fill = fills.at(r.choice("fillMode", {"leftToRight", "rightToLeft", "bottomToTop", "topToBottom", "radial"}));
        // Starts empty; whoever drives the image has to raise the amount.
        img.fillAmount = 0;
      }
    }
    if (kind == "button") {
      o.addComponent<rh::Button>();
      o.addComponent<UIButtonClickAnimation>();
    }
    if (kind == "slider") slider(o, r);
    if (r.has("icon")) {
      const Vec2 size = vec2(r, "iconSize", {64, 64});
      GameObject& icon = child(o, o.name() + "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, size);
      icon.getComponent<rh::RectTransform>()->setAnchoredPosition(vec2(r, "iconPosition", {0, 0}));
      auto& img = icon.addComponent<rh::Image>();
      img.sprite = sprite(r, "icon");
      // Lets a press on the icon reach the element underneath.
      img.raycastTarget = false;
    }
    if (kind != "text" && r.has("text")) {
      // Words on a button or a panel: a label over the whole element.
      GameObject& words = child(o, o.name() + "Label", {0, 0}, {1, 1}, {0, 0});
      // "color" already tints the element's own image, so its words use "textColor".
      label(words, r, "textColor");
    }
    if (r.has("caption")) {
      GameObject& cap = child(o, o.name() + "Caption", {0, 0}, {1, 0}, {0, 36});
      cap.getComponent<rh::RectTransform>()->setAnchoredPosition({0, -4});
      auto& t = cap.addComponent<rh::Text>();
      t.text = r.string("caption");
      t.fontSize = r.number("captionSize", 20.f, 6.f, 100.f);
      t.setColor({1, 1, 1, 0.92f});
    }
    if (r.has("animate")) animate(o, r.object("animate"));
    if (r.has("children"))
      for (const DataReader& c : r.array("children").items()) element(c, o.transform(), depth + 1);
    // Runs after the components and children exist, so the callback can look them up, and a
    // child's callback comes before its parent's. During a check behaviour_ is empty and calling
    // it would throw, so behaviour names are not verified there.
    if (r.has("behaviour") && behaviour_) behaviour_(o, r.string("behaviour"), r);
    if (!r.boolean("active", true)) o.setActive(false);
  }

  void slider(GameObject& o, const DataReader& r) {
    auto& s = o.addComponent<rh::Slider>();
    const std::string dir = r.choice("direction", {"leftToRight", "rightToLeft", "bottomToTop", "topToBottom"}, "leftToRight");
    s.direction = dir == "leftToRight"   ? rh::SliderDirection::LeftToRight
                  : dir == "rightToLeft" ? rh::SliderDirection::RightToLeft
                  : dir == "bottomToTop" ? rh::SliderDirection::BottomToTop
                                         : rh::SliderDirection::TopToBottom;
    s.minValue = r.number("min", 0.f, -1e6f, 1e6f);
    s.maxValue = r.number("max", 1.f, -1e6f, 1e6f);
    // Equal limits are refused too. This has to come before "value" is read, because these limits
    // are its allowed range.
    if (s.maxValue <= s.minValue) r.fail("max", "must be above \"min\"");
    const bool vertical = !s.horizontal();
    const Vec2 inset = vec2(r, "fillInset", {0, 0});
    if (r.has("fill")) {
      // The inset comes off both sides: (10, 5) makes the area 20 narrower and 10 lower than the
      // slider.
      GameObject& area = child(o, "FillArea", {0, 0}, {1, 1}, -2.f * inset);
      GameObject& fill = child(area, "Fill", {0, 0}, {1, 1}, {0, 0});
      auto& img = fill.addComponent<rh::Image>();
      img.sprite = sprite(r, "fill");
      img.raycastTarget = false;
      s.fillRect = fill.getComponent<rh::RectTransform>();
    }
    if (r.has("handle")) {
      const Vec2 handle = vec2(r, "handleSize", {80, 80});
      // The handle travels inside its area, so at either end it stays on the plate.
      const Vec2 areaInset = vertical ? Vec2(0, handle.y) : Vec2(handle.x, 0);
      // Shortened only along the direction of travel: a vertical slider 300 high with an 80 x 80
      // handle gets an area 220 high.
      GameObject& area = child(o, "HandleSlideArea", {0, 0}, {1, 1}, -areaInset);
      GameObject& h = child(area, "Handle", {0, 0}, {0, 0}, handle);
      auto& img = h.addComponent<rh::Image>();
      img.sprite = sprite(r, "handle");
      s.handleRect = h.getComponent<rh::RectTransform>();
    }
    // Left until the range and both rects are set. A missing value means the minimum; with limits
    // 0 and 1, a value of 1.5 is refused.
    s.setValueWithoutNotify(r.number("value", s.minValue, s.minValue, s.maxValue));
  }

  void animate(GameObject& o, const DataReader& r) {
    onlyKeys(r, {"from", "distance", "scale", "fade", "duration", "delay", "reverseDelay", "ease"}, "an entrance");
    auto& m = o.addComponent<ElementMover>();
    // Dereferenced without a test, so the four choices must stay names that eMOVE_MODE knows.
    m._moveMode = *enumFromString<eMOVE_MODE>(r.choice("from", {"Up", "Down", "Left", "Right"}, "Up"));
    m.distance = r.number("distance", 600.f, 0.f, 3000.f);
    m.scale = r.boolean("scale", false);
    m.fade = r.boolean("fade", false);
    m.duration = r.number("duration", 0.4f, 0.01f, 10.f);
    m.delay = r.number("delay", 0.f, 0.f, 10.f);
    m.reverseDelay = r.number("reverseDelay", 0.f, 0.f, 10.f);
    // Without this key the mover keeps its own default curve.
    if (r.has("ease")) {
      auto e = rh::easeFromName(r.string("ease"));
      if (!e) r.fail("ease", "is not an ease curve, got \"" + r.string("ease") + "\"");
      m.ease = *e;
    }
  }

 public:
  std::vector<GameObject*> made_;

 private:
  // Both are held by reference, so the Builder must not outlive the call that made it.
  rh::World& world_;
  const UiLayout::Behaviour& behaviour_;
};

}  // namespace

std::string UiLayout::path(const std::string& name) { return assetFolder() + "/ui/" + name + ".json"; }

// A file that cannot be loaded stops here, with the message load left in `error`.
bool UiLayout::check(const std::string& path, std::string& error) {
  auto file = rh::DataFile::load(path, error);
  return file && check(*file, error);
}

// The objects go away with the scratch world on return, so the caller's world is never touched.
// The empty behaviour means no game components are attached.
bool UiLayout::check(const rh::DataFile& file, std::string& error) {
  rh::World scratch;
  return build(scratch, nullptr, file, {}, error);
}

bool UiLayout::build(rh::World& world, rh::Transform* parent, const std::string& path, const Behaviour& behaviour,
                     std::string& error) {
  auto file = rh::DataFile::load(path, error);
  if (!file) return false;
  return build(world, parent, *file, behaviour, error);
}

// All or nothing: a fault in the third canvas takes back the first two as well. Behaviours may
// already have run by then, so a caller must drop any element pointers they kept when this returns
// false. Only rh::DataError is caught; other exceptions pass through without the clean-up.
bool UiLayout::build(rh::World& world, rh::Transform* parent, const rh::DataFile& file, const Behaviour& behaviour,
                     std::string& error) {
  Builder b(world, behaviour);
  try {
    const DataReader root(file);
    onlyKeys(root, {"canvases"}, "an interface layout");
    for (const DataReader& c : root.array("canvases").items()) b.canvas(c, parent);
  } catch (const rh::DataError& e) {
    error = e.what();
    // Going parents first, the test skips objects already destroyed or whose parent has been, so a
    // subtree is taken down from its top. The caller's own `parent` is not in the list and stays.
    for (GameObject* o : b.made_)
      if (!o->isDestroyed() && (!o->transform().parent() || !o->transform().parent()->gameObject().isDestroyed()))
        world.destroy(*o);
    return false;
  }
  return true;
}
