#pragma once
// Listeners of an interface element: methods of a component, given by member
// pointer and held by handle (a destroyed listener is skipped), or functions.
// Functions must not capture a raw `this` of a component; capture a handle
// instead.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/MethodTable.h"
#include "platform/engine/World.h"

namespace rh {

template <class Arg>
class UiCallbacks {
 public:
  using Fn = std::function<void(const Arg&)>;

  template <class T>
  void add(const T& target, BoundMethod<T> method) {
    entries_.push_back({&target, method.name, std::move(method.call), {}});
  }
  void add(Fn fn) { entries_.push_back({{}, {}, {}, std::move(fn)}); }
  void clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  // "Type.method" for each method listener, "function" for the others, in order.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) {
      const Component* c = e.target.get();
      out.push_back(e.fn ? "function" : std::string(c ? c->typeName() : "(gone)") + "." + e.method);
    }
    return out;
  }

  // Calls every listener in the order added; methods get `byName`.
  void fire(const Arg& arg, const MethodArg& byName) const {
    // A listener may add or remove listeners: work on a copy.
    const auto entries = entries_;
    for (const auto& e : entries) {
      if (e.fn) {
        e.fn(arg);
      } else if (Component* c = e.target.get()) {
        e.call(*c, byName);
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
    std::string method;  // its name, for the log and the trace
    MethodFn call;
    Fn fn;
  };
  std::vector<Entry> entries_;
};

}  // namespace rh
