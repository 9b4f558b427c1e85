#pragma once
// Switches shared by every element of the older texture-button layer: the
// sound-off and tilt toggles its elements show. Scene content sets them; the
// engine keeps them for the run.
namespace rh {

struct TextureButtonFlags {
  static inline bool soundOff = false;
  static inline bool tilt = false;
};

}  // namespace rh
