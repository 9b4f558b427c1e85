#pragma once
// The front end's pictures, painted from shapes: bars, cards, tiles, banners,
// the title's landscape and the trains seen from the side.
#include <vector>

#include "platform/assets/Bitmap.h"
#include "platform/engine/Math.h"

namespace rh::sprites {

// 512 x 48: the groove of a progress bar, and its lit, striped fill.
Bitmap progressTrack();
Bitmap progressFill();
// 600 x 90: the house banner's strip.
Bitmap adBanner();
// 256 x 256: a dark glass card for words over a 3D view.
Bitmap panelDark();
// 240 x 104: the frame drawn round the button the keyboard is on.
Bitmap focusRing();

enum class TileLook { Open, Locked, Gate, Soon };
// 256 x 256: a tile of the level strip.
Bitmap levelTile(TileLook look);
// 320 x 88: the pill behind a coin or star count.
Bitmap counterPill();
// 640 x 120: a ribbon for a page's title.
Bitmap ribbon();
// 960 x 600: the title page's landscape at dusk, a viaduct across it.
Bitmap titleBackdrop();
// 1024 x 40: rails and sleepers, seen from the side, under the loading bar.
Bitmap railsSide();

// A train seen from its side, facing right, in 512 x 128: a body in livery
// bands (heights as fractions of the body, bottom up), windows, wheels.
struct SideTrainLook {
  enum class Nose { Flat, Round, Sloped, Long, Steam };
  Nose nose = Nose::Round;
  int cars = 2;
  std::vector<std::pair<float, Color>> bands;  // each colour up to this height
  Color roof{0.4f, 0.42f, 0.45f, 1};
};
Bitmap sideTrain(const SideTrainLook& look);

}  // namespace rh::sprites
