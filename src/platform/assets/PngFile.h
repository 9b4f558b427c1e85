#pragma once
// Writes our images as 8-bit RGBA PNG files, through libpng. (The game never
// reads a PNG; the tests that read one back have their own reader.)
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/Bitmap.h"

namespace rh {

// Empty for an empty picture.
std::vector<uint8_t> encodePng(const Bitmap& image);
// False (and a warning in the log, with libpng's reason) when the file cannot be written.
bool writePng(const std::string& path, const Bitmap& image);

}  // namespace rh
