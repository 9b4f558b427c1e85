/*
 * Queues touch, mouse and key events as devices feed them and turns them into the state readers
 * query during a frame. The feed functions reject bad values, normalise names and append to one
 * queue; beginFrame applies that queue once per frame number, clearing the previous frame's edges
 * first. Whatever would flip the same touch, button or key twice in a frame goes back into the
 * queue for the next one. Axis values bypass the queue, but the keys derived from them go through
 * it like any other key. Button 0 merges the left mouse button with real fingers, so its edges are
 * worked out after all events are applied.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_set>

namespace rh {
namespace {

// Feeding and querying both pass names through here, so they match whatever their case. The cast
// to unsigned char matters because tolower is undefined for negative char values.
std::string normalKey(std::string_view name) {
  std::string k(name);
  for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return k;
}

bool validButton(int b) { return b >= 0 && b < Input::kButtonCount; }

// Ended and Canceled touches stay in the list for the frame that reports them, so being listed
// does not mean being held.
bool down(TouchPhase p) { return p == TouchPhase::Began || p == TouchPhase::Moved || p == TouchPhase::Stationary; }

}  // namespace

const char* touchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

// The pointer goes into the touch list, so it must not be kept past the next beginFrame, which
// removes and inserts entries.
const Touch* Input::touch(int index) const {
  return index >= 0 && index < touchCount() ? &touches_[static_cast<size_t>(index)] : nullptr;
}

const Touch* Input::findTouch(int64_t id) const {
  for (const auto& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

Touch* Input::findMutable(int64_t id) {
  for (auto& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

// The mouse's own touch is left out: it mirrors the left button, which held_[0] already covers.
bool Input::realFingerHeld() const {
  return std::any_of(touches_.begin(), touches_.end(),
                     [](const Touch& t) { return t.id != kMouseTouchId && down(t.phase); });
}

bool Input::button(int b) const {
  if (!validButton(b)) return false;
  return held_[b] || (b == 0 && realFingerHeld());
}

bool Input::buttonDown(int b) const { return validButton(b) && pressed_[b]; }
bool Input::buttonUp(int b) const { return validButton(b) && released_[b]; }

bool Input::key(std::string_view name) const { return keys_.count(normalKey(name)) > 0; }
bool Input::keyDown(std::string_view name) const { return keysDown_.count(normalKey(name)) > 0; }
bool Input::keyUp(std::string_view name) const { return keysUp_.count(normalKey(name)) > 0; }

void Input::feedTouch(int64_t id, TouchAction action, float x, float y) {
  // A position that is no number would hit nothing and stay in the deltas.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  Event e;
  e.kind = EventKind::Touch;
  e.id = id;
  e.action = action;
  e.position = {x, y};
  queue_.push_back(std::move(e));
}

void Input::feedMouseButton(int button, bool isDown, float x, float y) {
  // beginFrame uses the button number as an array index without checking it again, so a bad one
  // has to stop here.
  if (!validButton(button) || !std::isfinite(x) || !std::isfinite(y)) return;
  Event e;
  e.kind = EventKind::Button;
  e.id = button;
  e.down = isDown;
  e.position = {x, y};
  queue_.push_back(std::move(e));
  if (button == 0 && !touchScreen_) feedTouch(kMouseTouchId, isDown ? TouchAction::Down : TouchAction::Up, x, y);
}

void Input::feedMouseMove(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  Event e;
  e.kind = EventKind::Move;
  e.position = {x, y};
  queue_.push_back(std::move(e));
  if (!touchScreen_) feedTouch(kMouseTouchId, TouchAction::Move, x, y);
}

void Input::feedKey(std::string_view name, bool isDown) {
  Event e;
  e.kind = EventKind::Key;
  e.key = normalKey(name);
  e.down = isDown;
  queue_.push_back(std::move(e));
}

float Input::axis(std::string_view name) const {
  auto it = axes_.find(normalKey(name));
  return it == axes_.end() ? 0.f : it->second;
}

// Stores the clamped level at once, then feeds key events for a stick or trigger that crossed a
// threshold. "Pad1 LeftX" at 0.7 presses "pad1 stick right"; a trigger's key has the same name as
// its axis.
void Input::feedAxis(std::string_view name, float value) {
  if (!std::isfinite(value)) return;
  const std::string n = normalKey(name);
  value = std::clamp(value, -1.f, 1.f);
  axes_[n] = value;
  // Pressed past `on`, let go inside `off`.
  auto edge = [&](std::string_view key, float v, float on, float off) {
    // axisKeys_ is consulted rather than keys_, which changes only in beginFrame; otherwise two
    // feeds before a frame would queue the press twice. With a stick, 0.65 presses, 0.5 keeps the
    // key held and 0.35 releases it.
    const std::string k = normalKey(key);
    const bool held = axisKeys_.count(k) > 0;
    if (!held && v >= on) {
      axisKeys_.insert(k);
      feedKey(k, true);
    } else if (held && v < off) {
      axisKeys_.erase(k);
      feedKey(k, false);
    }
  };
  constexpr float kStickOn = 0.6f, kStickOff = 0.4f, kTriggerOn = 0.5f, kTriggerOff = 0.3f;
  // "pad", "pad1", "pad2"...: the keys of the axis's own pad.
  const size_t space = n.find(' ');
  if (space == std::string::npos || n.compare(0, 3, "pad") != 0) return;
  const std::string pad = n.substr(0, space), axis = n.substr(space + 1);
  if (axis == "leftx") {
    // Both directions are tested on every feed, so a jump from 0.8 to -0.8 releases right and
    // presses left.
    edge(pad + " stick right", value, kStickOn, kStickOff);
    edge(pad + " stick left", -value, kStickOn, kStickOff);
  } else if (axis == "lefty") {
    edge(pad + " stick down", value, kStickOn, kStickOff);
    edge(pad + " stick up", -value, kStickOn, kStickOff);
  } else if (axis == "lt" || axis == "rt") {
    edge(n, value, kTriggerOn, kTriggerOff);
  }
}

void Input::releaseAll() {
  for (const auto& t : touches_)
    if (down(t.phase)) feedTouch(t.id, TouchAction::Cancel, t.position.x, t.position.y);
  for (int b = 0; b < kButtonCount; ++b)
    if (held_[b]) {
      Event e;
  e.kind = EventKind::Button;
      e.id = b;
      // Applying a button event also moves the mouse, so the release carries the current position
      // instead of the default corner.
      e.position = mouse_;
      queue_.push_back(std::move(e));
    }
  for (const auto& k : keys_) feedKey(k, false);
  axes_.clear();
  // Forgetting the held axis keys lets a stick that is still pushed press its key again on the
  // next feed.
  axisKeys_.clear();
}

void Input::beginFrame(uint64_t frame) {
  // rolled_ lets the very first call through even for frame 0, which frame_ already equals.
  if (rolled_ && frame == frame_) return;
  rolled_ = true;
  frame_ = frame;

  // What last frame ended is gone; the rest rests until an event says otherwise.
  const bool pointerWasHeld = button(0);
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const Touch& t) { return !down(t.phase); }),
                 touches_.end());
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = {0, 0};
  }
  std::fill(std::begin(pressed_), std::end(pressed_), false);
  std::fill(std::begin(released_), std::end(released_), false);
  keysDown_.clear();
  keysUp_.clear();

  // One change of up/down per touch, button and key a frame; an event that
  // would make a second waits for the next frame, and so does everything fed
  // after it for the same touch, button or key, to keep their order.
  std::unordered_set<int64_t> touchChanged, touchWaiting;
  bool buttonChanged[kButtonCount] = {}, buttonWaiting[kButtonCount] = {};
  std::set<std::string> keyChanged, keyWaiting;
  std::vector<Event> later;
  bool mouseMoved = false;
  for (auto& e : queue_) {
    switch (e.kind) {
      case EventKind::Touch: {
        // Down, Up, Down fed together for one finger take three frames: the Up waits, and the
        // second Down waits behind it both times.
        if (touchWaiting.count(e.id)) {
          later.push_back(std::move(e));
          break;
        }
        Touch* t = findMutable(e.id);
        const bool live = t && down(t->phase);
        const bool isRelease = e.action == TouchAction::Up || e.action == TouchAction::Cancel;
        // Only real flips count as a change. A Down for a touch already held falls through and
        // acts as a move.
        if ((e.action == TouchAction::Down && !live) || (isRelease && live)) {
          if (touchChanged.count(e.id)) {
            touchWaiting.insert(e.id);
            later.push_back(std::move(e));
            break;
          }
          touchChanged.insert(e.id);
        }
        if (e.action == TouchAction::Down && !t) {
          Touch n;
          n.id = e.id;
          n.phase = TouchPhase::Began;
          n.position = e.position;
          if (e.id == kMouseTouchId)
            touches_.insert(touches_.begin(), n);
          else
            touches_.push_back(n);
          break;
        }
        if (!live) break;  // a move or release of a finger that is not down
        // Moves add up within the frame: from x 10 to 14 and then 20 gives a delta of 10. A touch
        // that began this frame gathers delta too but keeps the phase Began.
        t->delta += e.position - t->position;
        t->position = e.position;
        if (isRelease)
          t->phase = e.action == TouchAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        else if (t->phase == TouchPhase::Stationary)
          t->phase = TouchPhase::Moved;
        break;
      }
      case EventKind::Button: {
        const auto b = static_cast<size_t>(e.id);
        if (buttonWaiting[b] || (buttonChanged[b] && held_[b] != e.down)) {
          buttonWaiting[b] = true;
          later.push_back(std::move(e));
          break;
        }
        mouse_ = e.position;
        mouseMoved = true;
        if (held_[b] == e.down) break;
        held_[b] = e.down;
        buttonChanged[b] = true;
        // Button 0 is skipped because a finger may be holding it as well; its edges are set after
        // the loop.
        if (b != 0) (e.down ? pressed_ : released_)[b] = true;
        break;
      }
      case EventKind::Move:
        mouse_ = e.position;
        mouseMoved = true;
        break;
      case EventKind::Key: {
        // A set's count is 0 or 1, so it compares directly with the wanted state. Repeated downs
        // of a held key are not put off, just ignored below.
        if (keyWaiting.count(e.key) || (keyChanged.count(e.key) && keys_.count(e.key) != static_cast<size_t>(e.down))) {
          keyWaiting.insert(e.key);
          later.push_back(std::move(e));
          break;
        }
        const bool wasDown = keys_.count(e.key) > 0;
        if (wasDown == e.down) break;
        keyChanged.insert(e.key);
        if (e.down) {
          keys_.insert(e.key);
          keysDown_.insert(e.key);
        } else {
          keys_.erase(e.key);
          keysUp_.insert(e.key);
        }
        break;
      }
    }
  }
  // Events put off now stand ahead of anything fed later, which keeps their order.
  queue_ = std::move(later);

  // The pointer is the left button, and the first finger where there are fingers.
  const bool pointerHeld = button(0);
  // Comparing the merged state before and after means that one finger lifting as another lands in
  // the same frame gives neither a press nor a release.
  pressed_[0] = pointerHeld && !pointerWasHeld;
  released_[0] = !pointerHeld && pointerWasHeld;
  // A finger that ended this frame still counts, so the pointer is at the lift position when the
  // release is read. Afterwards it stays there until the mouse reports something.
  auto finger = std::find_if(touches_.begin(), touches_.end(), [](const Touch& t) { return t.id != kMouseTouchId; });
  if (finger != touches_.end())
    pointer_ = finger->position;
  else if (mouseMoved)
    pointer_ = mouse_;
}

}  // namespace rh
