#pragma once
// Reads PNG files back for the tests, through libpng: the game only writes them.
#include <png.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/Bitmap.h"

namespace testing_support {

namespace detail {
// Finishes a read that `begin` started; nothing, with libpng's reason in `error`, on failure.
inline std::optional<rh::Bitmap> finishPngRead(png_image& image, bool begun, std::string* error) {
  if (begun) {
    image.format = PNG_FORMAT_RGBA;
    rh::Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    if (png_image_finish_read(&image, nullptr, bitmap.bytes().data(), 0, nullptr)) return bitmap;
  }
  if (error) *error = image.message;
  png_image_free(&image);
  return std::nullopt;
}
}  // namespace detail

inline std::optional<rh::Bitmap> decodePng(const std::vector<uint8_t>& bytes, std::string* error = nullptr) {
  if (bytes.empty()) {
    if (error) *error = "no bytes";
    return std::nullopt;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const bool begun = png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
  return detail::finishPngRead(image, begun, error);
}

inline std::optional<rh::Bitmap> readPng(const std::string& path, std::string* error = nullptr) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const bool begun = png_image_begin_read_from_file(&image, path.c_str());
  auto bitmap = detail::finishPngRead(image, begun, error);
  if (!bitmap && error) *error = path + ": " + *error;
  return bitmap;
}

}  // namespace testing_support
