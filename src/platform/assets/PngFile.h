#pragma once
// PNG files for our images: writes 8-bit RGBA; reads the non-interlaced 8-bit
// grey, grey-alpha, RGB and RGBA files that we and most tools write.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/Bitmap.h"

namespace rh {

std::vector<uint8_t> encodePng(const Bitmap& image);
// False (and a warning in the log) when the file cannot be written.
bool writePng(const std::string& path, const Bitmap& image);

// On failure return nothing and, when `error` is given, say what was wrong.
std::optional<Bitmap> decodePng(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
std::optional<Bitmap> readPng(const std::string& path, std::string* error = nullptr);

}  // namespace rh
