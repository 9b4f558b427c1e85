#pragma once
// The interface in the frame. At the start of every frame (the input phase
// of World::tick), after the input has taken its events, every finger that
// goes down, moves or lifts becomes a press, drag or release of the top-most
// button or slider under it; UiSystem.cpp has the rules as a table. Each
// finger is on its own: one can hold the brake while another drags the
// accelerator.
//
// Drawing is the renderer's: it asks for drawList(), the shown images and
// labels back to front. Root canvases go in sort order, and inside a canvas
// the hierarchy decides: a parent before its children, earlier siblings
// before later ones. Fingers find the last-drawn element under them first.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/System.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiDrawItem.h"

namespace rh {

class World;
class GameObject;
class Input;
struct Touch;

class UiSystem final : public System {
 public:
  explicit UiSystem(World& world) : world_(world) {}

  // The world's interface system, with the input, added when missing.
  static UiSystem& install(World& world);
  static UiSystem* of(const World& world);

  const char* systemName() const override { return "ui"; }
  void onFrameBegin(World& world) override;

  // The screen in pixels, as the input knows it.
  Vec2 screenSize() const;

  std::vector<UiDrawItem> drawList() const { return drawList(world_, screenSize()); }
  static std::vector<UiDrawItem> drawList(const World& world, Vec2 screenSize);

  // The element a finger going down at this point would press: a pressable
  // button or slider, or null (nothing there, something in the way, or an
  // element that does not take presses now).
  GameObject* elementAt(Vec2 screenPoint) const;
  // The element's rectangle on screen while it is shown: its object active,
  // every canvas above it enabled, and its image or label (if it has any)
  // enabled.
  std::optional<Rect> shownRect(const GameObject& element) const;

  GameObject* heldBy(int64_t touchId) const;
  bool isHeld(const GameObject& element) const;
  std::vector<GameObject*> heldElements() const;

  // ---- keys -------------------------------------------------------------------
  // On canvases with keyboardNavigation (menus) the arrow keys and Tab move a
  // focus between the shown buttons of the top-most such canvas and Return
  // presses the focused one (down, up and click, as a tap). The first key
  // only shows the focus; the next finger hides it again. Escape and the
  // system's back key press the back button of the top-most shown canvas
  // that names one.
  static constexpr int64_t kKeyboardPointerId = -2;
  GameObject* focused() const;
  bool focusShown() const { return focusShown_; }
  // The picture of the frame drawn over the focused button (empty: a plain
  // rectangle in white).
  static void setFocusSprite(std::string name);

 private:
  struct Press {
    int64_t touch = 0;
    ObjectRef element;
    Vec2 pressPosition{0, 0};
    bool slider = false;
    float grab = 0;  // where on the handle the finger took it, as a fraction of the track
  };
  void begin(const Touch& t, Vec2 screen);
  void drag(const Press& p, const Touch& t, Vec2 screen);
  void end(Press p, const Touch* t, bool cancelled, Vec2 screen);
  void deliver(PointerEventType type, GameObject& element, int64_t touch, Vec2 position, Vec2 pressPosition);
  void keys(const Input& input, Vec2 screen);
  void pressByKey(GameObject& element, Vec2 at);

  World& world_;
  std::vector<Press> presses_;
  ObjectRef focus_;
  bool focusShown_ = false;
  static std::string focusSprite_;
};

}  // namespace rh
