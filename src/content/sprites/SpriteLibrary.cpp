/*
 * Maps picture names to the functions that paint them and keeps each result. The recipe list is
 * built once and then only read, so names() and has() work from it without the lock or any
 * painting. get() finds the recipe first, then takes the lock to look in the cache and paint if
 * needed. The mutex guards the cache alone.
 */
#include "content/sprites/SpriteLibrary.h"

#include <functional>

#include "content/sprites/GameSprites.h"
#include "platform/engine/Log.h"

namespace rh {

namespace {

using namespace sprites;

struct Recipe {
  std::string name;
  std::function<Bitmap()> make;
};

// Built on the first call as a local static, which C++ initialises once even when threads race for
// it. Its order is also the order of names().
const std::vector<Recipe>& recipes() {
  static const std::vector<Recipe> all = [] {
    std::vector<Recipe> r;
    const std::pair<const char*, ButtonColor> colours[] = {{"Green", ButtonColor::Green},   {"Blue", ButtonColor::Blue},
                                                           {"Orange", ButtonColor::Orange}, {"Red", ButtonColor::Red},
                                                           {"Purple", ButtonColor::Purple}, {"Grey", ButtonColor::Grey}};
    // `c = c` copies the colour into the lambda, which outlives the loop and the local array.
    for (auto [name, c] : colours) r.push_back({std::string("Button") + name, [c = c] { return button(c); }});
    for (auto [name, c] : colours)
      if (c != ButtonColor::Purple) r.push_back({std::string("RoundButton") + name, [c = c] { return roundButton(c); }});
    r.push_back({"Panel", panel});
    r.push_back({"LeverTrack", leverTrack});
    r.push_back({"LeverFill", leverFill});
    r.push_back({"LeverHandle", leverHandle});
    r.push_back({"DirectionTrack", directionTrack});
    r.push_back({"DirectionFill", directionFill});
    r.push_back({"DirectionHandle", directionHandle});
    const std::pair<const char*, Glyph> glyphs[] = {
        {"Horn", Glyph::Horn},         {"Brake", Glyph::Brake},       {"Reverse", Glyph::Reverse},
        {"Camera", Glyph::Camera},     {"Pause", Glyph::Pause},       {"Play", Glyph::Play},
        {"Lights", Glyph::Lights},     {"DoorOpen", Glyph::DoorOpen}, {"DoorClose", Glyph::DoorClose},
        {"Home", Glyph::Home},         {"Retry", Glyph::Retry},       {"Next", Glyph::Next},
        {"SoundOn", Glyph::SoundOn},   {"SoundOff", Glyph::SoundOff}, {"Settings", Glyph::Settings},
        {"ArrowLeft", Glyph::ArrowLeft}, {"ArrowRight", Glyph::ArrowRight}};
    for (auto [name, g] : glyphs) r.push_back({std::string("Icon") + name, [g = g] { return icon(g); }});
    r.push_back({"Lock", lock});
    r.push_back({"StarFilled", [] { return star(true); }});
    r.push_back({"StarEmpty", [] { return star(false); }});
    r.push_back({"Coin", coin});
    return r;
  }();
  return all;
}

// The pointer stays good because the list never changes after it is built.
const Recipe* findRecipe(std::string_view name) {
  for (const Recipe& r : recipes())
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace

SpriteLibrary& SpriteLibrary::shared() {
  static SpriteLibrary library;
  return library;
}

const std::vector<std::string>& SpriteLibrary::names() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> v;
    for (const Recipe& r : recipes()) v.push_back(r.name);
    return v;
  }();
  return all;
}

bool SpriteLibrary::has(std::string_view name) { return findRecipe(name) != nullptr; }

std::shared_ptr<const Bitmap> SpriteLibrary::get(std::string_view name) {
  const Recipe* recipe = findRecipe(name);
  if (!recipe) {
    Log::warning("Unknown sprite \"" + std::string(name) + "\"");
    return nullptr;
  }
  // Held while painting too, so two threads wanting the same new picture paint it once; requests
  // for other pictures wait meanwhile. A recipe must not call get() itself, since std::mutex
  // cannot be locked twice by one thread.
  std::lock_guard lock(mutex_);
  auto it = cache_.find(recipe->name);
  if (it != cache_.end()) return it->second;
  auto image = std::make_shared<const Bitmap>(recipe->make());
  cache_.emplace(recipe->name, image);
  return image;
}

void SpriteLibrary::clear() {
  std::lock_guard lock(mutex_);
  // Callers still holding a picture keep it alive through their shared_ptr. The next get() of that
  // name paints a new copy.
  cache_.clear();
}

}  // namespace rh
