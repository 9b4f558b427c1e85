#pragma once
// Assets by name: the game registers a recipe for each name at start-up, and
// the engine (the sound clips, the texture cache) asks for them by name. An
// asset is made on first use and kept; every caller of one name shares it.
//
// Safe to use from any thread. Register before the first ask: a name asked
// for before it is registered reads as unknown.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace rh {

struct AudioClipData;
class Bitmap;

// What a warning calls an asset of each kind.
template <class T>
struct AssetKind {
  static constexpr const char* name = "asset";
};
template <>
struct AssetKind<AudioClipData> {
  static constexpr const char* name = "sound clip";
};
template <>
struct AssetKind<Bitmap> {
  static constexpr const char* name = "sprite";
};

template <class T>
class AssetRegistry {
 public:
  using Recipe = std::function<T()>;

  // The one registry of this kind of asset in the process.
  static AssetRegistry& shared() {
    static AssetRegistry registry;
    return registry;
  }

  // A name registered again takes the new recipe and forgets what the old one made.
  // `version` changes whenever what the recipe makes does (a cache of made
  // assets keys on it); empty: nothing made by it may be kept between runs.
  void add(std::string name, Recipe make, std::string version = {}) {
    std::lock_guard lock(mutex_);
    cache_.erase(name);
    for (Entry& e : recipes_)
      if (e.name == name) {
        e.make = std::move(make);
        e.version = std::move(version);
        return;
      }
    recipes_.push_back({std::move(name), std::move(make), std::move(version)});
  }

  // The recipe of a name and its version, for making the asset elsewhere (on
  // a thread of its own, or once and kept on disk); no recipe for an unknown name.
  struct Found {
    Recipe make;
    std::string version;
  };
  Found recipe(std::string_view name) const {
    std::lock_guard lock(mutex_);
    const Entry* entry = find(name);
    return entry ? Found{entry->make, entry->version} : Found{};
  }

  // Every registered name, in the order registered.
  std::vector<std::string> names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(recipes_.size());
    for (const Entry& e : recipes_) out.push_back(e.name);
    return out;
  }

  bool has(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return find(name) != nullptr;
  }

  // The asset, made on first use; null (with a warning naming it) for an unknown name.
  std::shared_ptr<const T> get(std::string_view name) {
    std::lock_guard lock(mutex_);
    const Entry* entry = find(name);
    if (!entry) {
      Log::warning(std::string("Unknown ") + AssetKind<T>::name + " \"" + std::string(name) + "\"");
      return nullptr;
    }
    auto it = cache_.find(entry->name);
    if (it != cache_.end()) return it->second;
    auto made = std::make_shared<const T>(entry->make());
    cache_.emplace(entry->name, made);
    return made;
  }

  // Forgets the assets made so far (ones still held elsewhere stay valid).
  void clear() {
    std::lock_guard lock(mutex_);
    cache_.clear();
  }

 private:
  struct Entry {
    std::string name;
    Recipe make;
    std::string version;
  };

  const Entry* find(std::string_view name) const {
    for (const Entry& e : recipes_)
      if (e.name == name) return &e;
    return nullptr;
  }

  mutable std::mutex mutex_;
  std::vector<Entry> recipes_;
  std::unordered_map<std::string, std::shared_ptr<const T>> cache_;
};

using SoundClipRegistry = AssetRegistry<AudioClipData>;
using SpriteRegistry = AssetRegistry<Bitmap>;

}  // namespace rh
