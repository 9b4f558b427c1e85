/*
 * Encodes a Bitmap as PNG through libpng's simplified API, into memory or straight to a file. Both
 * routes share one image description and pass a row stride of 0, meaning the rows follow each
 * other without gaps.
 */
#include "platform/assets/PngFile.h"

#include <png.h>

#include "platform/engine/Log.h"

namespace rh {

namespace {

png_image describe(const Bitmap& bitmap) {
  // libpng requires the fields not set here to be zero.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(bitmap.width());
  image.height = static_cast<png_uint_32>(bitmap.height());
  image.format = PNG_FORMAT_RGBA;
  return image;
}

}  // namespace

std::vector<uint8_t> encodePng(const Bitmap& bitmap) {
  if (bitmap.empty()) return {};
  png_image image = describe(bitmap);
  png_alloc_size_t size = 0;
  // The first call measures, the second writes.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, bitmap.bytes().data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, bitmap.bytes().data(), 0, nullptr)) return {};
  // The second call sets size to the bytes really written, so the buffer is cut to match.
  out.resize(size);
  return out;
}

bool writePng(const std::string& path, const Bitmap& bitmap) {
  if (bitmap.empty()) {
    Log::warning("Could not write the image file " + path + ": the picture is empty");
    return false;
  }
  png_image image = describe(bitmap);
  if (!png_image_write_to_file(&image, path.c_str(), 0, bitmap.bytes().data(), 0, nullptr)) {
    Log::warning("Could not write the image file " + path + ": " + image.message);
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace rh
