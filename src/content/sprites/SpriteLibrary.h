#pragma once
// Every interface picture of the game by name, painted on first use and kept.
//
//   Buttons (240 x 104): "ButtonGreen" "ButtonBlue" "ButtonOrange" "ButtonRed" "ButtonPurple" "ButtonGrey"
//   Round buttons (128 x 128): "RoundButtonGreen" "RoundButtonBlue" "RoundButtonOrange" "RoundButtonRed"
//                              "RoundButtonGrey"
//   "Panel" (256 x 256): pop-up backing
//   Accelerator lever: "LeverTrack" (96 x 400), "LeverFill" (28 x 352), "LeverHandle" (128 x 72)
//   Direction slider: "DirectionTrack" (400 x 72), "DirectionFill" (368 x 28), "DirectionHandle" (88 x 88)
//   White glyphs (128 x 128): "IconHorn" "IconBrake" "IconReverse" "IconCamera" "IconPause" "IconPlay"
//     "IconLights" "IconDoorOpen" "IconDoorClose" "IconHome" "IconRetry" "IconNext" "IconSoundOn"
//     "IconSoundOff" "IconSettings" "IconArrowLeft" "IconArrowRight"
//   Coloured (128 x 128): "Lock" "StarFilled" "StarEmpty" "Coin"
//
// Images are RGBA8 with straight alpha, top row first.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/Bitmap.h"

namespace rh {

class SpriteLibrary {
 public:
  static SpriteLibrary& shared();

  static const std::vector<std::string>& names();
  static bool has(std::string_view name);

  // The picture, painted on first use; null (with a warning naming it) for an unknown name.
  std::shared_ptr<const Bitmap> get(std::string_view name);
  void clear();

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const Bitmap>> cache_;
};

}  // namespace rh
