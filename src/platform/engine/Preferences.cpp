/*
 * Keeps preferences in two in-memory maps, one per value type. Each setter erases the key from the
 * other map, so a key has one type at a time and the last write decides it.
 */
#include "platform/engine/Preferences.h"

namespace rh {

bool MemoryPreferences::hasKey(const std::string& key) const { return ints_.count(key) || strings_.count(key); }

// A key that holds a string counts as absent here and gives the fallback.
int MemoryPreferences::getInt(const std::string& key, int fallback) const {
  auto it = ints_.find(key);
  return it == ints_.end() ? fallback : it->second;
}

std::string MemoryPreferences::getString(const std::string& key, const std::string& fallback) const {
  auto it = strings_.find(key);
  return it == strings_.end() ? fallback : it->second;
}

void MemoryPreferences::setInt(const std::string& key, int value) {
  strings_.erase(key);
  ints_[key] = value;
}

void MemoryPreferences::setString(const std::string& key, const std::string& value) {
  ints_.erase(key);
  strings_[key] = value;
}

void MemoryPreferences::deleteKey(const std::string& key) {
  ints_.erase(key);
  strings_.erase(key);
}

// Ints first, then strings, each group sorted by key; no key appears twice.
std::vector<std::string> MemoryPreferences::keys() const {
  std::vector<std::string> out;
  for (const auto& [k, v] : ints_) out.push_back(k);
  for (const auto& [k, v] : strings_) out.push_back(k);
  return out;
}

}  // namespace rh
