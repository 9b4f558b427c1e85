#pragma once
// Methods of a component type that can be called by name: delayed calls,
// tween callbacks and interface bindings all go through this table.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Math.h"

namespace rh {

class Component;

// The value passed along with a call (a tween's current value, for example).
struct MethodArg {
  enum class Kind { None, Float, Vec3, Color, String };
  Kind kind = Kind::None;
  float f = 0;
  Vec3 v{0, 0, 0};
  Color c{};
  std::string s;

  static MethodArg none() { return {}; }
  static MethodArg of(float x) { MethodArg a; a.kind = Kind::Float; a.f = x; return a; }
  static MethodArg of(const Vec3& x) { MethodArg a; a.kind = Kind::Vec3; a.v = x; return a; }
  static MethodArg of(const Color& x) { MethodArg a; a.kind = Kind::Color; a.c = x; return a; }
  static MethodArg of(std::string x) { MethodArg a; a.kind = Kind::String; a.s = std::move(x); return a; }
};

using MethodFn = std::function<void(Component&, const MethodArg&)>;

class MethodTable {
 public:
  void add(std::string name, MethodFn fn) { fns_[std::move(name)] = std::move(fn); }
  const MethodFn* find(std::string_view name) const {
    auto it = fns_.find(std::string(name));
    return it == fns_.end() ? nullptr : &it->second;
  }
  size_t size() const { return fns_.size(); }

 private:
  std::unordered_map<std::string, MethodFn> fns_;
};

// How the value passed along with a call reaches a method of T, for each
// signature a method may have.
template <class T>
MethodFn methodCaller(void (T::*fn)()) {
  return [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); };
}
template <class T>
MethodFn methodCaller(void (T::*fn)(float)) {
  return [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(a.f); };
}
template <class T>
MethodFn methodCaller(void (T::*fn)(Vec3)) {
  return [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(a.v); };
}
template <class T>
MethodFn methodCaller(void (T::*fn)(Color)) {
  return [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(a.c); };
}
template <class T>
MethodFn methodCaller(void (T::*fn)(const std::string&)) {
  return [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(a.s); };
}

// A method of T given by its member pointer, so a reader can follow a binding
// to its code, with its name for the log and the trace:
//   button.listen(PointerEventType::Click, wiring, RH_METHOD(LevelButtonWiring, OnButtonClick));
template <class T>
struct BoundMethod {
  MethodFn call;
  const char* name;
};
#define RH_METHOD(Class, method) (::rh::BoundMethod<Class>{::rh::methodCaller<Class>(&Class::method), #method})

// Registration helper handed to T::registerMethods.
template <class T>
class Methods {
 public:
  explicit Methods(MethodTable& t) : t_(t) {}
  template <class Fn>
  Methods& add(std::string name, Fn fn) {
    t_.add(std::move(name), methodCaller<T>(fn));
    return *this;
  }

 private:
  MethodTable& t_;
};

// The table of T: filled once from `static void registerMethods(rh::Methods<T>&)`
// when T declares one, empty otherwise.
template <class T>
const MethodTable& methodTableOf() {
  static const MethodTable table = [] {
    MethodTable t;
    if constexpr (requires(Methods<T>& m) { T::registerMethods(m); }) {
      Methods<T> m(t);
      T::registerMethods(m);
    }
    return t;
  }();
  return table;
}

}  // namespace rh
