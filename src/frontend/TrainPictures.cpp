/*
 * Registers a painter for each train's side view, translating the catalogue's look into the one
 * the sprite painter takes. The catalogue is read once, up front; indices it does not cover get a
 * fixed two-band look, so all kTrainCount names are registered either way.
 */
#include "frontend/TrainPictures.h"

#include <algorithm>
#include <string>

#include "content/sprites/MenuSprites.h"
#include "platform/assets/AssetRegistry.h"
#include "train/TrainCatalog.h"

namespace {

using rh::sprites::SideTrainLook;

SideTrainLook lookOf(const TrainLook& t) {
  SideTrainLook s;
  s.nose = t.style == "diesel"      ? SideTrainLook::Nose::Flat
           : t.style == "intercity" ? SideTrainLook::Nose::Sloped
           : t.style == "highspeed" ? SideTrainLook::Nose::Long
           : t.style == "steam"     ? SideTrainLook::Nose::Steam
                                    : SideTrainLook::Nose::Round;
  s.cars = std::min(t.cars, 2);
  // Livery heights are metres above the rails; the body runs from its floor
  // at 1.1 m to its roof at 4.1 m.
  for (const auto& band : t.livery) s.bands.push_back({std::clamp((band.top - 1.1f) / 3.f, 0.f, 1.f), band.colour});
  s.roof = t.roof;
  return s;
}

}  // namespace

void TrainPictures::registerAll() {
  std::string error;
  const std::vector<TrainInfo> trains = TrainCatalog::load(TrainCatalog::path(), error);
  for (size_t i = 0; i < TrainCatalog::kTrainCount; ++i) {
    SideTrainLook look;
    if (i < trains.size()) {
      look = lookOf(trains[i].look);
    } else {
      look.bands = {{0.6f, {0.75f, 0.15f, 0.12f, 1}}, {1.f, {0.95f, 0.94f, 0.9f, 1}}};
    }
    // The look is captured by value, since the painter may run after the loop variable is gone.
    rh::SpriteRegistry::shared().add("SideTrain" + std::to_string(i), [look] { return rh::sprites::sideTrain(look); });
  }
}
