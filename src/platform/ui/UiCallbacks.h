#pragma once
// Listeners of an interface element: methods called by name on a component
// (held by handle, so a destroyed listener is skipped) or functions. Functions
// must not capture a raw `this` of a component; capture a handle instead.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Log.h"
#include "platform/engine/MethodTable.h"
#include "platform/engine/World.h"

namespace rh {

template <class Arg>
class UiCallbacks {
 public:
  using Fn = std::function<void(const Arg&)>;

  // A method the target does not have is reported now, not at the first press.
  void add(const Component& target, std::string method) {
    if (!target.methods().find(method))
      Log::warning(std::string(target.typeName()) + " on '" + target.name() + "' has no method '" + method +
                   "' to call from the interface");
    entries_.push_back({&target, std::move(method), {}});
  }
  void add(Fn fn) { entries_.push_back({{}, {}, std::move(fn)}); }
  void clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }

  // Calls every listener in the order added; by-name listeners get `byName`.
  void fire(const Arg& arg, const MethodArg& byName) const {
    // A listener may add or remove listeners: work on a copy.
    const auto entries = entries_;
    for (const auto& e : entries) {
      if (e.fn) {
        e.fn(arg);
      } else if (Component* c = e.target.get()) {
        c->callMethod(e.method, byName);
      }
    }
  }

  void remap(const CloneMap& map) {
    for (auto& e : entries_)
      e.target = map.map(e.target);
  }

 private:
  struct Entry {
    Ref<Component> target;
    std::string method;
    Fn fn;
  };
  std::vector<Entry> entries_;
};

}  // namespace rh
