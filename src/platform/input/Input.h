#pragma once
// Touches, mouse and keyboard as the game sees them during one frame.
//
// Screen positions are window pixels: the origin is the top-left corner, +x
// points right and +y points down.
//
// Devices (the window backend, the scenario runner) feed events whenever they
// arrive; beginFrame() applies them at the start of a frame. Each touch, mouse
// button and key changes between up and down at most once a frame: a tap whose
// down and up arrive together is down in one frame and up in the next, so
// every reader sees both.
//
// Where there is no touch screen (the default), the left mouse button is also
// reported as a touch, the first one, with id kMouseTouchId. The pointer
// (button 0) follows the first finger where fingers are fed.
//
// Key names are plain words, case-insensitive: letters "A".."Z", digits
// "0".."9", "Space", "Return", "Escape", "Tab", "Backspace", "Up", "Down",
// "Left", "Right", "Left Shift", "F1".."F12", "Back" (a phone's system back
// key) and so on.
//
// Gamepads are keys and axes too. Their buttons are keys "Pad A", "Pad B",
// "Pad X", "Pad Y", "Pad Back", "Pad Start", "Pad LB", "Pad RB" and the d-pad
// "Pad Up", "Pad Down", "Pad Left", "Pad Right". The triggers are axes
// "Pad LT" and "Pad RT" (0..1) and the left stick "Pad LeftX" and "Pad LeftY"
// (-1..1, +y towards the player); pushed far enough they also read as keys:
// "Pad LT", "Pad RT", "Pad Stick Left", "Pad Stick Right", "Pad Stick Up",
// "Pad Stick Down" (with some slack, so a stick resting near the edge does
// not flicker). Every pad on the machine feeds the same names; each also
// feeds them under its own number, "Pad1 A", "Pad2 LT", "Pad2 Stick Up"...
// (in the order the pads were plugged in), for two players at one screen.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace rh {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
enum class TouchAction { Down, Move, Up, Cancel };

const char* touchPhaseName(TouchPhase phase);

struct Touch {
  int64_t id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};
  Vec2 delta{0, 0};  // movement since the previous frame
};

class Input {
 public:
  static constexpr int64_t kMouseTouchId = -1;
  static constexpr int kButtonCount = 3;  // 0 left, 1 right, 2 middle

  // ---- this frame ------------------------------------------------------------
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch* touch(int index) const;  // null past the end
  const Touch* findTouch(int64_t id) const;

  Vec2 pointerPosition() const { return pointer_; }
  bool button(int b) const;      // held
  bool buttonDown(int b) const;  // went down this frame
  bool buttonUp(int b) const;    // went up this frame
  bool key(std::string_view name) const;
  bool keyDown(std::string_view name) const;
  bool keyUp(std::string_view name) const;
  // A gamepad axis as last fed; 0 for one never moved.
  float axis(std::string_view name) const;

  // ---- the screen -------------------------------------------------------------
  Vec2 screenSize() const { return screen_; }
  void setScreenSize(float width, float height) { screen_ = {width, height}; }
  bool touchScreen() const { return touchScreen_; }
  void setTouchScreen(bool present) { touchScreen_ = present; }

  // ---- feeding ----------------------------------------------------------------
  void feedTouch(int64_t id, TouchAction action, float x, float y);
  void feedMouseButton(int button, bool down, float x, float y);
  void feedMouseMove(float x, float y);
  void feedKey(std::string_view name, bool down);
  // Axes take effect at once (they are levels, not presses); the keys they
  // stand for are fed as key events when they cross their thresholds.
  void feedAxis(std::string_view name, float value);
  // The window lost focus: every finger is cancelled, every button and key let go.
  void releaseAll();

  // Applies the fed events for frame `frame`; a second call for the same frame
  // does nothing, so every reader may call it first.
  void beginFrame(uint64_t frame);
  size_t pendingEvents() const { return queue_.size(); }

 private:
  enum class EventKind { Touch, Button, Move, Key };
  struct Event {
    EventKind kind = EventKind::Touch;
    int64_t id = 0;  // touch id or button
    TouchAction action = TouchAction::Down;
    bool down = false;
    Vec2 position{0, 0};
    std::string key;
  };
  Touch* findMutable(int64_t id);
  bool realFingerHeld() const;

  std::vector<Event> queue_;
  std::vector<Touch> touches_;
  Vec2 mouse_{0, 0};
  bool held_[kButtonCount] = {};
  bool pressed_[kButtonCount] = {};
  bool released_[kButtonCount] = {};
  Vec2 pointer_{0, 0};
  std::set<std::string> keys_, keysDown_, keysUp_;
  std::map<std::string, float> axes_;
  std::set<std::string> axisKeys_;  // the keys the axes hold down
  Vec2 screen_{1280, 800};
  bool touchScreen_ = false;
  uint64_t frame_ = 0;
  bool rolled_ = false;
};

}  // namespace rh
