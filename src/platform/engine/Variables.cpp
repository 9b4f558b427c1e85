/*
 * Keeps a table of named values: code registers a getter and perhaps a setter, and others read or
 * set the value by name. Getters run at each read, so no value is cached here.
 */
#include "platform/engine/Variables.h"

namespace rh {

Variables& Variables::global() {
  static Variables v;
  return v;
}

void Variables::add(const std::string& name, Getter get, Setter set) { vars_[name] = {std::move(get), std::move(set)}; }

void Variables::remove(const std::string& name) { vars_.erase(name); }

bool Variables::settable(const std::string& name) const {
  auto it = vars_.find(name);
  return it != vars_.end() && static_cast<bool>(it->second.set);
}

std::optional<std::string> Variables::set(const std::string& name, const std::string& value) {
  auto it = vars_.find(name);
  if (it == vars_.end()) return "unknown field '" + name + "'";
  if (!it->second.set) return "field '" + name + "' cannot be set";
  return it->second.set(value);
}

// An unknown name gives JSON null, just as a getter may, so only has() tells the two apart.
nlohmann::json Variables::get(const std::string& name) const {
  auto it = vars_.find(name);
  return it == vars_.end() ? nlohmann::json() : it->second.get();
}

nlohmann::json Variables::snapshot() const {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [name, v] : vars_) out[name] = v.get();
  return out;
}

}  // namespace rh
