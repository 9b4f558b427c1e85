/*
 * Adds the scenario verbs that drive the interface and the input, and two trace variables that
 * report held elements and shown canvases. A verb naming an element first resolves it to its
 * screen centre, then feeds touch events there or sets the slider; a failed lookup comes back as a
 * warning. Press, release and click share one record of scripted fingers, so a release lifts the
 * same touch id its press put down. The actions dereference parsed numbers without testing them,
 * so the check registered beside an action must have accepted the command first.
 */
#include "platform/runner/UiVerbs.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Variables.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/runner/Script.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace rh {
namespace {

using Result = std::optional<std::string>;

// The whole word has to be consumed, so "12px" gives nothing. The finite test also turns away
// "nan", "inf" and values too large for a float.
std::optional<float> number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  if (!end || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Parses in base 10 up to the end of the word; "12.5" stops at the point and gives nothing.
std::optional<int64_t> wholeNumber(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (!end || *end != '\0') return std::nullopt;
  return v;
}

// `from` skips leading arguments that are not numbers: 1 for the slider's name, 2 for a touch's
// action and id.
Result checkNumbers(const ScriptCommand& c, size_t from) {
  for (size_t i = from; i < c.args.size(); ++i)
    if (!number(c.args[i])) return "'" + c.args[i] + "' is not a number";
  return std::nullopt;
}

// Reads args[0] without a size test, so the verb's minimum argument count must have been enforced
// before this runs.
Result checkAction(const ScriptCommand& c, bool withMove) {
  const std::string& a = c.args[0];
  if (a == "down" || a == "up" || (withMove && a == "move")) return std::nullopt;
  return "'" + c.verb + "' takes " + (withMove ? "down, move or up" : "down or up") + ", got '" + a + "'";
}

// Held through a shared_ptr captured by the verb actions, so it outlives the call to addUiVerbs. A
// click takes an id from `next` too but is not entered in `held`, since it lifts at once.
struct Fingers {
  std::map<std::string, std::pair<int64_t, Vec2>> held;  // scripted presses, by element name
  int64_t next = 1000000;                                // clear of the ids scripts give touches
};

// The element and where its centre is on screen, or the warning why not.
Result locate(World& world, const std::string& name, GameObject*& out, Vec2& centre) {
  GameObject* o = world.find(name);
  // The second lookup just picks the wording: an object found with the extra flag exists but is
  // not active.
  if (!o) return world.find(name, true) ? "'" + name + "' is hidden" : "no interface element named '" + name + "'";
  const auto rect = UiSystem::install(world).shownRect(*o);
  if (!rect) return "'" + name + "' is hidden";
  // The outputs are written on success alone; release relies on this to tell a fresh centre from
  // none.
  out = o;
  // A rect at x 100 with width 50 gives a centre x of 125.
  centre = {rect->x + rect->width / 2, rect->y + rect->height / 2};
  return std::nullopt;
}

// Callers feed the touch before asking, so a warning here does not take the touch back.
Result noPressWarning(World& world, const std::string& name, Vec2 centre) {
  if (UiSystem::install(world).elementAt(centre)) return std::nullopt;
  return "'" + name + "' takes no press now (not interactable, or covered)";
}

}  // namespace

// The actions keep a reference to `world`, so the verb table must not run them once that world is
// gone.
void addUiVerbs(VerbTable& verbs, World& world) {
  UiSystem::install(world);
  auto fingers = std::make_shared<Fingers>();
  auto input = [&world]() -> Input& { return InputSystem::install(world); };

  verbs.add("press", 1, 1, [&world, fingers, input](const ScriptCommand& c) -> Result {
    const std::string& name = c.args[0];
    // One name maps to one finger. A second press would overwrite the stored id, and the first
    // finger could then no longer be released by name.
    if (fingers->held.count(name)) return "'" + name + "' is already pressed";
    GameObject* o = nullptr;
    Vec2 at;
    if (auto w = locate(world, name, o, at)) return w;
    const int64_t id = fingers->next++;
    fingers->held[name] = {id, at};
    input().feedTouch(id, TouchAction::Down, at.x, at.y);
    return noPressWarning(world, name, at);
  });

  verbs.add("release", 1, 1, [&world, fingers, input](const ScriptCommand& c) -> Result {
    const std::string& name = c.args[0];
    auto it = fingers->held.find(name);
    if (it == fingers->held.end()) return "'" + name + "' is not pressed";
    // Copied out, because the erase below invalidates the iterator. Erasing before the lookup
    // frees the name for a new press even if the element has since disappeared.
    auto [id, at] = it->second;
    fingers->held.erase(it);
    GameObject* o = nullptr;
    Vec2 centre;
    // The finger lifts even from an element that went away, where it went down.
    Result w = locate(world, name, o, centre);
    if (!w) at = centre;
    input().feedTouch(id, TouchAction::Up, at.x, at.y);
    return w;
  });

  verbs.add("click", 1, 1, [&world, fingers, input](const ScriptCommand& c) -> Result {
    const std::string& name = c.args[0];
    GameObject* o = nullptr;
    Vec2 at;
    if (auto w = locate(world, name, o, at)) return w;
    // The id comes from the same counter as presses, so a click does not disturb a finger that is
    // still held.
    const int64_t id = fingers->next++;
    input().feedTouch(id, TouchAction::Down, at.x, at.y);
    input().feedTouch(id, TouchAction::Up, at.x, at.y);
    return noPressWarning(world, name, at);
  });

  verbs.add(
      "slider", 2, 2,
      [&world](const ScriptCommand& c) -> Result {
        const std::string& name = c.args[0];
        GameObject* o = nullptr;
        Vec2 at;
        if (auto w = locate(world, name, o, at)) return w;
        Slider* s = o->getComponent<Slider>();
        if (!s) return "'" + name + "' is not a slider";
        if (!s->pressable()) return "'" + name + "' is not interactable";
        // Setting the value can run game code that destroys the slider, so it is reached again
        // through a handle before the release is reported.
        const Ref<Slider> ref(s);
        s->setValue(*number(c.args[1]));
        if (Slider* still = ref.get()) still->notifyReleased();
        return std::nullopt;
      },
      [](const ScriptCommand& c) { return checkNumbers(c, 1); });

  verbs.add(
      "key", 2, 2,
      [input](const ScriptCommand& c) -> Result {
        // Anything but "down" counts as up here; the check below has already limited the word to
        // those two.
        input().feedKey(c.args[1], c.args[0] == "down");
        return std::nullopt;
      },
      [](const ScriptCommand& c) { return checkAction(c, false); });

  verbs.add(
      "touch", 4, 4,
      [input](const ScriptCommand& c) -> Result {
        const std::string& a = c.args[0];
        const TouchAction action = a == "down" ? TouchAction::Down : a == "up" ? TouchAction::Up : TouchAction::Move;
        // The id is the script's own choice and is not recorded in `fingers`, so the release verb
        // cannot lift this touch.
        input().feedTouch(*wholeNumber(c.args[1]), action, *number(c.args[2]), *number(c.args[3]));
        return std::nullopt;
      },
      [](const ScriptCommand& c) -> Result {
        if (auto e = checkAction(c, true)) return e;
        if (!wholeNumber(c.args[1])) return "touch id '" + c.args[1] + "' is not a whole number";
        return checkNumbers(c, 2);
      });

  verbs.add(
      "mouse", 3, 3,
      [input](const ScriptCommand& c) -> Result {
        const float x = *number(c.args[1]), y = *number(c.args[2]);
        // A move carries no button state; down and up go to button 0.
        if (c.args[0] == "move")
          input().feedMouseMove(x, y);
        else
          input().feedMouseButton(0, c.args[0] == "down", x, y);
        return std::nullopt;
      },
      [](const ScriptCommand& c) -> Result {
        if (auto e = checkAction(c, true)) return e;
        return checkNumbers(c, 1);
      });

  // Resolved through the current world, so the trace never reaches a world that is gone.
  Variables::global().add("ui.held", [] {
    nlohmann::json names = nlohmann::json::array();
    if (World* w = World::current())
      if (UiSystem* ui = UiSystem::of(*w))
        for (GameObject* g : ui->heldElements()) names.push_back(g->name());
    return names;
  });
  // The canvases on screen now, by their objects' names.
  Variables::global().add("ui.canvases", [] {
    nlohmann::json names = nlohmann::json::array();
    if (World* w = World::current())
      for (const Canvas* c : w->componentsOfType<Canvas>())
        if (c->shown()) names.push_back(c->gameObject().name());
    return names;
  });
}

}  // namespace rh
