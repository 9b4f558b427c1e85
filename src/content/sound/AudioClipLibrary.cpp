/*
 * Makes sound clips by name on first request and keeps them for later ones. A single table holds
 * the valid names and the functions that make them; get() looks there first, then in the cache,
 * which a mutex guards.
 */
#include "content/sound/AudioClipLibrary.h"

#include <algorithm>

#include "content/sound/GameMusic.h"
#include "content/sound/SoundEffects.h"
#include "platform/engine/Log.h"

namespace rh {

namespace {

struct Recipe {
  const char* name;
  AudioClipData (*make)();
};

// A new clip needs only a row here: names(), has() and get() all read this table.
const Recipe kRecipes[] = {
    {"ButtonClick", sounds::buttonClick},    {"ButtonClick2", sounds::buttonClick2},
    {"Horn", sounds::horn},                  {"HornLoop", sounds::hornLoop},
    {"BrakeSqueal", sounds::brakeSqueal},    {"TrainIdle", sounds::trainIdle},
    {"TrainSlow", sounds::trainSlow},        {"TrainFast", sounds::trainFast},
    {"Crash", sounds::crash},                {"StationChime", sounds::stationChime},
    {"HaltWhistle", sounds::haltWhistle},    {"LevelComplete", music::levelComplete},
    {"LevelFailed", music::levelFailed},     {"TitleJingle", music::titleJingle},
    {"MenuMusic", music::menuLoop},          {"LevelMusic", music::levelLoop},
};

// Compares exactly, including case; null means the name is not in the table.
const Recipe* findRecipe(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return &r;
  return nullptr;
}

}  // namespace

AudioClipLibrary& AudioClipLibrary::shared() {
  static AudioClipLibrary library;
  return library;
}

const std::vector<std::string>& AudioClipLibrary::names() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> v;
    for (const Recipe& r : kRecipes) v.emplace_back(r.name);
    return v;
  }();
  return all;
}

bool AudioClipLibrary::has(std::string_view name) { return findRecipe(name) != nullptr; }

std::shared_ptr<const AudioClipData> AudioClipLibrary::get(std::string_view name) {
  const Recipe* recipe = findRecipe(name);
  if (!recipe) {
    Log::warning("Unknown sound clip \"" + std::string(name) + "\"");
    return nullptr;
  }
  // Held while the clip is made too, so two threads asking for the same one cannot both make it;
  // other requests wait meanwhile.
  std::lock_guard lock(mutex_);
  auto it = cache_.find(recipe->name);
  if (it != cache_.end()) return it->second;
  auto clip = std::make_shared<const AudioClipData>(recipe->make());
  cache_.emplace(recipe->name, clip);
  return clip;
}

// Drops only the library's own references: clips still held elsewhere live on, and the next get()
// makes a new one.
void AudioClipLibrary::clear() {
  std::lock_guard lock(mutex_);
  cache_.clear();
}

}  // namespace rh
