/*
 * Fills the shared sprite registry with pairs of a name and a function that returns the picture.
 * Families of pictures come from tables, where a prefix and a table entry make the name, and the
 * rest are added one by one. The functions are handed over uncalled, so this code paints nothing
 * itself. SpriteLibrary.cpp has its own list, so a picture added here does not appear there.
 */
#include "content/sprites/SpriteRecipes.h"

#include <string>
#include <utility>

#include "content/sprites/GameSprites.h"
#include "content/sprites/MenuSprites.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/Bitmap.h"

namespace rh {

using namespace sprites;

void registerSprites() {
  SpriteRegistry& registry = SpriteRegistry::shared();
  // Used by both button loops below, so a new row adds a square and a round button together unless
  // the second loop skips it.
  const std::pair<const char*, ButtonColor> colours[] = {{"Green", ButtonColor::Green},   {"Blue", ButtonColor::Blue},
                                                         {"Orange", ButtonColor::Orange}, {"Red", ButtonColor::Red},
                                                         {"Purple", ButtonColor::Purple}, {"Grey", ButtonColor::Grey}};
  // "Button" and "Green" give "ButtonGreen". The colour is copied into the lambda because this
  // array is gone once the function returns.
  for (auto [name, c] : colours) registry.add(std::string("Button") + name, [c = c] { return button(c); });
  // Purple is skipped, so there is no "RoundButtonPurple" to ask for.
  for (auto [name, c] : colours)
    if (c != ButtonColor::Purple) registry.add(std::string("RoundButton") + name, [c = c] { return roundButton(c); });
  // Functions that need no arguments are passed as they are; those that take one are wrapped in a
  // lambda that fixes it.
  registry.add("Panel", panel);
  registry.add("LeverTrack", leverTrack);
  registry.add("LeverFill", leverFill);
  registry.add("LeverHandle", leverHandle);
  registry.add("DirectionTrack", directionTrack);
  registry.add("DirectionFill", directionFill);
  registry.add("DirectionHandle", directionHandle);
  const std::pair<const char*, Glyph> glyphs[] = {
      {"Horn", Glyph::Horn},         {"Brake", Glyph::Brake},       {"Reverse", Glyph::Reverse},
      {"Camera", Glyph::Camera},     {"Pause", Glyph::Pause},       {"Play", Glyph::Play},
      {"Lights", Glyph::Lights},     {"DoorOpen", Glyph::DoorOpen}, {"DoorClose", Glyph::DoorClose},
      {"Home", Glyph::Home},         {"Retry", Glyph::Retry},       {"Next", Glyph::Next},
      {"SoundOn", Glyph::SoundOn},   {"SoundOff", Glyph::SoundOff}, {"Settings", Glyph::Settings},
      {"ArrowLeft", Glyph::ArrowLeft}, {"ArrowRight", Glyph::ArrowRight}, {"Close", Glyph::Close},
      {"Check", Glyph::Check},       {"Share", Glyph::Share},       {"Star", Glyph::Star},
      {"More", Glyph::More},         {"Video", Glyph::Video},       {"Trophy", Glyph::Trophy},
      {"User", Glyph::User},         {"Gift", Glyph::Gift},         {"Cart", Glyph::Cart},
      {"Power", Glyph::Power},       {"Back", Glyph::Back}};
  // The prefix keeps the glyphs apart from other pictures: Glyph::Star becomes "IconStar", beside
  // "StarFilled" and "StarEmpty".
  for (auto [name, g] : glyphs) registry.add(std::string("Icon") + name, [g = g] { return icon(g); });
  registry.add("Lock", lock);
  registry.add("StarFilled", [] { return star(true); });
  registry.add("StarEmpty", [] { return star(false); });
  registry.add("Coin", coin);
  registry.add("ProgressTrack", progressTrack);
  registry.add("ProgressFill", progressFill);
  registry.add("AdBanner", adBanner);
  registry.add("PanelDark", panelDark);
  registry.add("FocusRing", focusRing);
  // One function paints all four tiles, so each look needs its own name. A new TileLook value
  // needs a line here to be reachable by name.
  registry.add("TileOpen", [] { return levelTile(TileLook::Open); });
  registry.add("TileLocked", [] { return levelTile(TileLook::Locked); });
  registry.add("TileGate", [] { return levelTile(TileLook::Gate); });
  registry.add("TileSoon", [] { return levelTile(TileLook::Soon); });
  registry.add("CounterPill", counterPill);
  registry.add("Ribbon", ribbon);
  registry.add("TitleBackdrop", titleBackdrop);
  registry.add("RailsSide", railsSide);
  // Two states of one drawing, told apart only by the flag.
  registry.add("HandPoint", [] { return hand(false); });
  registry.add("HandPress", [] { return hand(true); });
}

}  // namespace rh
