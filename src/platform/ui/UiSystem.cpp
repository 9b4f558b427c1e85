#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

// How fingers press, drag and release elements. Every finger is handled on
// its own, in the order the input lists them.
//
//  #  | finger        | where                               | then
// ----+---------------+-------------------------------------+------------------------------------------------
//  1  | goes down     | on a pressable button               | the finger holds it: pointer-down
//  2  | goes down     | on an element another finger holds  | nothing; the first finger keeps it
//  3  | goes down     | on nothing, on a blocking image, on | nothing, and the finger holds nothing until it
//     |               | a non-interactable element, or on a | lifts (sliding onto a button later does not
//     |               | hidden canvas                       | press it)
//  4  | moves         | off the button it holds             | nothing: the button stays held (a held brake
//     |               |                                     | keeps braking)
//  5  | moves         | back onto it                        | nothing
//  6  | lifts         | on the button it holds, which is    | pointer-up, then click
//     |               | still pressable and shown           |
//  7  | lifts         | off the button it holds             | pointer-up only
//  8  | is cancelled  | anywhere                            | pointer-up only
//  9  | lifts         | on its button, made non-interactable| pointer-up only (what the press started can
//     |               | or hidden while held                | still end)
// 10  | any           | its element was destroyed           | the finger holds nothing; no events
// 11  | goes down     | on a pressable slider               | holds it: pointer-down; the value jumps to the
//     |               |                                     | finger, or, on the handle, keeps where the
//     |               |                                     | handle was taken
// 12  | moves         | anywhere, holding a slider          | the value follows the finger along the track,
//     |               |                                     | clamped (value-changed when it changes)
// 13  | lifts or is   | anywhere, holding a slider          | value from the last position, pointer-up,
//     | cancelled     |                                     | then released
//
// Pointer events go first to the components of the element's object
// (onPointerDown/Up/Click; pointer-up also reaches components of an object
// deactivated meanwhile), then to the element's listeners.

namespace rh {
namespace {

struct Node {
  GameObject* object;
  Rect rect;
  int order;
};

void visit(GameObject& o, const UiFrame& parent, int order, bool root, Vec2 screen, std::vector<Node>& out) {
  if (o.isDestroyed() || !o.activeInHierarchy()) return;
  UiFrame f = parent;
  if (!root) {
    if (const Canvas* c = o.getComponent<Canvas>(); c && !c->shown()) return;
    f = RectTransform::childFrame(parent, o.getComponent<RectTransform>());
  }
  out.push_back({&o, Canvas::toScreen(f.canvasRect(), screen), order});
  for (Transform* child : o.transform().children()) visit(child->gameObject(), f, order, false, screen, out);
}

// The shown root canvases in draw order, from the top-most modal one up.
std::vector<Canvas*> shownRoots(const World& world) {
  std::vector<Canvas*> roots;
  for (Canvas* c : world.componentsOfType<Canvas>())
    if (c->shown() && c->isRoot()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  for (size_t i = roots.size(); i-- > 0;)
    if (roots[i]->modal) {
      roots.erase(roots.begin(), roots.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  return roots;
}

void collectUnder(Canvas& root, Vec2 screen, std::vector<Node>& out) {
  visit(root.gameObject(), RectTransform::rootFrame(screen), root.sortOrder, true, screen, out);
}

// Every element under a shown root canvas, in draw order.
std::vector<Node> collect(const World& world, Vec2 screen) {
  std::vector<Node> out;
  for (Canvas* c : shownRoots(world)) collectUnder(*c, screen, out);
  return out;
}

bool isPressable(const GameObject& o) {
  if (const Button* b = o.getComponent<Button>()) return b->pressable();
  if (const Slider* s = o.getComponent<Slider>()) return s->pressable();
  return false;
}

// Does a finger stop at this element? Buttons and sliders catch with their
// image, or with their whole rectangle when they have none; other elements
// with an image or label that is a raycast target.
bool catches(const GameObject& o) {
  const Image* im = o.getComponent<Image>();
  const bool imageCatches = im && im->isActiveAndEnabled() && im->raycastTarget;
  if (o.getComponent<Button>() || o.getComponent<Slider>()) return im ? imageCatches : true;
  const Text* tx = o.getComponent<Text>();
  return imageCatches || (tx && tx->isActiveAndEnabled() && tx->raycastTarget);
}

// The button or slider that handles a press on `o`: the nearest at or above it.
GameObject* handlerOf(GameObject& o) {
  for (Transform* t = &o.transform(); t; t = t->parent()) {
    GameObject& g = t->gameObject();
    if (g.getComponent<Button>() || g.getComponent<Slider>()) return &g;
  }
  return nullptr;
}

}  // namespace

UiSystem& UiSystem::install(World& world) {
  InputSystem::install(world);
  if (auto* s = world.system<UiSystem>()) return *s;
  return world.addSystem(std::make_unique<UiSystem>(world));
}

UiSystem* UiSystem::of(const World& world) { return world.system<UiSystem>(); }

Vec2 UiSystem::screenSize() const {
  const Input* in = InputSystem::of(world_);
  return in ? in->screenSize() : Vec2{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
}

std::vector<UiDrawItem> UiSystem::drawList(const World& world, Vec2 screen) {
  std::vector<UiDrawItem> items;
  const float textScale = Canvas::scaleFor(screen);
  const UiSystem* self = UiSystem::of(world);
  const GameObject* focus = self && self->focusShown() ? self->focused() : nullptr;
  for (const Node& n : collect(world, screen)) {
    if (const Image* im = n.object->getComponent<Image>(); im && im->isActiveAndEnabled()) {
      UiDrawItem d;
      d.kind = UiDrawItem::Kind::Image;
      d.object = n.object;
      d.canvasOrder = n.order;
      d.rect = n.rect;
      d.color = im->color();
      d.sprite = im->sprite;
      d.fill = im->fill;
      d.fillAmount = im->fillAmount;
      d.fillRect = im->filledRect(n.rect);
      d.fillUv = im->filledUv();
      d.slice = im->slice;
      d.unitPixels = textScale;
      items.push_back(std::move(d));
    }
    if (const Text* tx = n.object->getComponent<Text>(); tx && tx->isActiveAndEnabled()) {
      UiDrawItem d;
      d.kind = UiDrawItem::Kind::Text;
      d.object = n.object;
      d.canvasOrder = n.order;
      d.rect = n.rect;
      d.fillRect = n.rect;
      d.color = tx->color();
      d.text = tx->text;
      d.font = tx->font;
      d.fontPixels = tx->fontSize * textScale;
      d.alignment = tx->alignment;
      items.push_back(std::move(d));
    }
    if (n.object == focus) {
      // A frame a little larger than the button, over it.
      UiDrawItem d;
      d.kind = UiDrawItem::Kind::Image;
      d.object = n.object;
      d.canvasOrder = n.order;
      const float grow = 6.f * textScale;
      d.rect = {n.rect.x - grow, n.rect.y - grow, n.rect.width + 2 * grow, n.rect.height + 2 * grow};
      d.fillRect = d.rect;
      d.color = {1, 1, 1, 1};
      d.sprite = focusSprite_;
      items.push_back(std::move(d));
    }
  }
  return items;
}

GameObject* UiSystem::elementAt(Vec2 p) const {
  const std::vector<Node> nodes = collect(world_, screenSize());
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (!it->rect.contains(p) || !catches(*it->object)) continue;
    GameObject* h = handlerOf(*it->object);
    return h && isPressable(*h) ? h : nullptr;
  }
  return nullptr;
}

std::optional<Rect> UiSystem::shownRect(const GameObject& o) const {
  if (o.isDestroyed() || !o.activeInHierarchy()) return std::nullopt;
  bool underCanvas = false;
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().getComponent<Canvas>()) {
      if (!c->shown()) return std::nullopt;
      underCanvas = true;
    }
  if (!underCanvas) return std::nullopt;
  const Image* im = o.getComponent<Image>();
  const Text* tx = o.getComponent<Text>();
  const bool drawn = (im && im->isActiveAndEnabled()) || (tx && tx->isActiveAndEnabled());
  if ((im || tx) && !drawn) return std::nullopt;
  return Canvas::toScreen(RectTransform::frameOf(o, screenSize()).canvasRect(), screenSize());
}

GameObject* UiSystem::heldBy(int64_t touch) const {
  for (const auto& p : presses_)
    if (p.touch == touch) return p.element.get();
  return nullptr;
}

bool UiSystem::isHeld(const GameObject& o) const {
  return std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) { return p.element.id() == o.id(); });
}

std::vector<GameObject*> UiSystem::heldElements() const {
  std::vector<GameObject*> out;
  for (const auto& p : presses_)
    if (GameObject* g = p.element.get()) out.push_back(g);
  return out;
}

void UiSystem::deliver(PointerEventType type, GameObject& element, int64_t touch, Vec2 position, Vec2 pressPosition) {
  PointerEvent e;
  e.type = type;
  e.objectName = element.name();
  e.object = &element;
  e.pointerId = touch;
  e.position = position;
  e.pressPosition = pressPosition;
  const ObjectRef ref(&element);
  // Handlers may destroy things or add components: work from handles.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : element.components()) receivers.emplace_back(c.get());
  for (const auto& r : receivers) {
    Component* c = r.get();
    if (!c) continue;
    const bool reaches = type == PointerEventType::Up ? c->enabled() : c->isActiveAndEnabled();
    if (!reaches) continue;
    switch (type) {
      case PointerEventType::Down: c->onPointerDown(e); break;
      case PointerEventType::Up: c->onPointerUp(e); break;
      case PointerEventType::Click: c->onPointerClick(e); break;
    }
  }
  if (GameObject* g = ref.get())
    if (const Button* b = g->getComponent<Button>()) b->notify(e);
}

void UiSystem::begin(const Touch& t, Vec2 screen) {
  GameObject* el = elementAt(t.position);
  if (!el || isHeld(*el)) return;  // rows 2 and 3
  Press p;
  p.touch = t.id;
  p.element = el;
  p.pressPosition = t.position;
  Slider* s = el->getComponent<Slider>();
  if (s && !el->getComponent<Button>()) {
    p.slider = true;
    if (RectTransform* h = s->handleRect.get())
      if (h->screenRect(screen).contains(t.position)) p.grab = s->normalizedAt(t.position, screen) - s->normalizedValue();
  }
  presses_.push_back(p);
  deliver(PointerEventType::Down, *el, t.id, t.position, t.position);
  if (p.slider) drag(p, t, screen);
}

void UiSystem::drag(const Press& p, const Touch& t, Vec2 screen) {
  GameObject* el = p.element.get();
  Slider* s = el ? el->getComponent<Slider>() : nullptr;
  if (s && s->pressable()) s->setNormalizedValue(std::clamp(s->normalizedAt(t.position, screen) - p.grab, 0.f, 1.f));
}

void UiSystem::end(Press p, const Touch* t, bool cancelled, Vec2 screen) {
  GameObject* el = p.element.get();
  if (!el) return;  // row 10
  const Vec2 at = t ? t->position : p.pressPosition;
  if (p.slider) {
    if (t) drag(p, *t, screen);
    deliver(PointerEventType::Up, *el, p.touch, at, p.pressPosition);
    if (GameObject* g = p.element.get())
      if (const Slider* s = g->getComponent<Slider>()) s->notifyReleased();
    return;
  }
  deliver(PointerEventType::Up, *el, p.touch, at, p.pressPosition);
  el = p.element.get();
  if (el && t && !cancelled && elementAt(at) == el) deliver(PointerEventType::Click, *el, p.touch, at, p.pressPosition);
}

void UiSystem::onFrameBegin(World& world) {
  Input* in = InputSystem::of(world);
  if (!in) return;
  in->beginFrame(world.time().frameCount);
  const Vec2 screen = in->screenSize();
  // Handlers may feed the input; only the next frame sees that.
  const std::vector<Touch> touches = in->touches();

  // A finger that vanished without lifting lets go of what it held.
  for (size_t i = 0; i < presses_.size();) {
    const bool present = std::any_of(touches.begin(), touches.end(),
                                     [&](const Touch& t) { return t.id == presses_[i].touch; });
    if (present) {
      ++i;
      continue;
    }
    Press p = presses_[i];
    presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(i));
    end(p, nullptr, true, screen);
  }

  for (const Touch& t : touches) {
    if (t.phase == TouchPhase::Began) focusShown_ = false;  // a finger is back: the keyboard's focus hides
    auto held = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.touch == t.id; });
    switch (t.phase) {
      case TouchPhase::Began:
        if (held == presses_.end()) begin(t, screen);
        break;
      case TouchPhase::Moved:
        if (held != presses_.end() && held->slider) drag(*held, t, screen);
        break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (held != presses_.end()) {
          Press p = *held;
          presses_.erase(held);
          end(p, &t, t.phase == TouchPhase::Canceled, screen);
        }
        break;
    }
  }
  keys(*in, screen);
}

// ---- keys ---------------------------------------------------------------------------

std::string UiSystem::focusSprite_;

void UiSystem::setFocusSprite(std::string name) { focusSprite_ = std::move(name); }

GameObject* UiSystem::focused() const { return focus_.get(); }

void UiSystem::pressByKey(GameObject& element, Vec2 at) {
  const ObjectRef ref(&element);
  deliver(PointerEventType::Down, element, kKeyboardPointerId, at, at);
  if (GameObject* g = ref.get()) deliver(PointerEventType::Up, *g, kKeyboardPointerId, at, at);
  if (GameObject* g = ref.get())
    if (isPressable(*g)) deliver(PointerEventType::Click, *g, kKeyboardPointerId, at, at);
}

namespace {

struct Target {
  GameObject* object;
  Rect rect;
  Vec2 centre() const { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }
};

// The shown, pressable buttons under a canvas in reading order: rows from
// the top, each from the left.
std::vector<Target> buttonsOf(Canvas& root, Vec2 screen) {
  std::vector<Node> nodes;
  collectUnder(root, screen, nodes);
  std::vector<Target> out;
  for (const Node& n : nodes) {
    const Button* b = n.object->getComponent<Button>();
    if (b && b->pressable() && catches(*n.object)) out.push_back({n.object, n.rect});
  }
  std::stable_sort(out.begin(), out.end(), [](const Target& a, const Target& b) { return a.centre().y < b.centre().y; });
  std::vector<Target> ordered;
  for (size_t i = 0; i < out.size();) {
    size_t j = i + 1;
    // One row: centres within half the first one's height.
    while (j < out.size() && out[j].centre().y - out[i].centre().y < out[i].rect.height / 2) ++j;
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(i), out.begin() + static_cast<std::ptrdiff_t>(j),
                     [](const Target& a, const Target& b) { return a.centre().x < b.centre().x; });
    ordered.insert(ordered.end(), out.begin() + static_cast<std::ptrdiff_t>(i), out.begin() + static_cast<std::ptrdiff_t>(j));
    i = j;
  }
  return ordered;
}

// The nearest button that lies in the direction `dir` from `from`, or -1.
int nearestToward(const std::vector<Target>& ts, size_t from, Vec2 dir) {
  const Vec2 c = ts[from].centre();
  int best = -1;
  float bestScore = 0;
  for (size_t i = 0; i < ts.size(); ++i) {
    if (i == from) continue;
    const Vec2 d = ts[i].centre() - c;
    const float along = d.x * dir.x + d.y * dir.y;
    const float across = std::abs(d.x * dir.y - d.y * dir.x);
    if (along <= 1.f || across > along * 2.5f) continue;  // behind, or too far to the side
    const float score = along + 2.f * across;
    if (best < 0 || score < bestScore) {
      best = static_cast<int>(i);
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

void UiSystem::keys(const Input& in, Vec2 screen) {
  // A gamepad works menus as the keys do: A presses, B goes back, the d-pad
  // and the stick move the focus.
  const bool back = in.keyDown("Escape") || in.keyDown("Back") || in.keyDown("Pad B");
  const bool enter = in.keyDown("Return") || in.keyDown("Pad A");
  const bool tab = in.keyDown("Tab");
  auto any = [&](std::string_view key, std::string_view pad, std::string_view stick) {
    return in.keyDown(key) || in.keyDown(pad) || in.keyDown(stick);
  };
  Vec2 dir{0, 0};
  if (any("Up", "Pad Up", "Pad Stick Up")) dir = {0, -1};
  if (any("Down", "Pad Down", "Pad Stick Down")) dir = {0, 1};
  if (any("Left", "Pad Left", "Pad Stick Left")) dir = {-1, 0};
  if (any("Right", "Pad Right", "Pad Stick Right")) dir = {1, 0};
  const bool move = tab || dir.x != 0 || dir.y != 0;
  if (!back && !enter && !move) return;
  const std::vector<Canvas*> roots = shownRoots(world_);

  if (back) {
    // The top-most canvas that names a back button decides, even when that
    // button is not there to press now.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
      if ((*it)->backButton.empty()) continue;
      for (const Target& t : buttonsOf(**it, screen))
        if (t.object->name() == (*it)->backButton) {
          pressByKey(*t.object, t.centre());
          break;
        }
      break;
    }
    return;
  }

  Canvas* nav = nullptr;
  for (auto it = roots.rbegin(); it != roots.rend() && !nav; ++it)
    if ((*it)->keyboardNavigation) nav = *it;
  if (!nav) return;
  const std::vector<Target> ts = buttonsOf(*nav, screen);
  if (ts.empty()) return;
  auto at = std::find_if(ts.begin(), ts.end(), [&](const Target& t) { return t.object == focus_.get(); });
  if (at == ts.end() || !focusShown_) {
    // The first key only shows where the focus is; Return on a hidden focus presses nothing.
    focus_ = at == ts.end() ? ts.front().object : at->object;
    focusShown_ = true;
    return;
  }
  const size_t i = static_cast<size_t>(at - ts.begin());
  if (enter) {
    pressByKey(*ts[i].object, ts[i].centre());
    return;
  }
  if (tab) {
    const bool backwards = in.key("Left Shift") || in.key("Right Shift");
    focus_ = ts[(i + (backwards ? ts.size() - 1 : 1)) % ts.size()].object;
    return;
  }
  if (const int j = nearestToward(ts, i, dir); j >= 0) focus_ = ts[static_cast<size_t>(j)].object;
}

}  // namespace rh
