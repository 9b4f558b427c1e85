/*
 * Wraps the pixels in a Bitmap of the given size, which writePng takes, and returns its result.
 */
#include "platform/render/FramePng.h"

#include "platform/assets/Bitmap.h"
#include "platform/assets/PngFile.h"

namespace rh {

bool writeFramePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  Bitmap image(width, height);
  image.bytes() = rgba;
  return writePng(path, image);
}

}  // namespace rh
