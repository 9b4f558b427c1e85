#pragma once
// Named values the game exposes to the scenario runner: every variable is
// written to the trace, and a variable with a setter can be set by a script.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace rh {

class Variables {
 public:
  using Getter = std::function<nlohmann::json()>;
  // Returns an error message, or nothing when the value was taken.
  using Setter = std::function<std::optional<std::string>(const std::string&)>;

  static Variables& global();

  void add(const std::string& name, Getter get, Setter set = {});
  // A value read off the one object `instance` finds at each read; null while there is none.
  template <class T, class Read>
  void addOf(const std::string& name, T* (*instance)(), Read read) {
    add(name, [instance, read] {
      const T* o = instance();
      return o ? nlohmann::json(read(*o)) : nlohmann::json();
    });
  }
  void remove(const std::string& name);
  bool has(const std::string& name) const { return vars_.count(name) > 0; }
  bool settable(const std::string& name) const;
  std::optional<std::string> set(const std::string& name, const std::string& value);
  nlohmann::json get(const std::string& name) const;
  // Every variable, by name.
  nlohmann::json snapshot() const;

 private:
  struct Var {
    Getter get;
    Setter set;
  };
  std::map<std::string, Var> vars_;
};

}  // namespace rh
