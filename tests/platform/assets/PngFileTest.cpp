#include "platform/assets/PngFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/Bitmap.h"
#include "support/TempDir.h"

namespace rh {
namespace {

TEST(PngFile, RoundTripsEveryPixelThroughAFile) {
  // A picture with every filter's worst case: edges, gradients, transparency.
  Bitmap img(37, 23);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      img.setPixel(x, y, {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11), static_cast<uint8_t>((x * y) % 256),
                          static_cast<uint8_t>(x > 20 ? 0 : 255 - y)});
  testing_support::TempDir dir;
  ASSERT_TRUE(writePng(dir.file("a.png"), img));
  std::string error;
  auto back = readPng(dir.file("a.png"), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, img);
}

TEST(PngFile, RefusesDamagedFilesWithAReason) {
  std::vector<uint8_t> bytes = encodePng(Bitmap(4, 4));
  std::string error;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> flipped = bytes;
  flipped[40] ^= 0xff;  // inside the image data: its checksum no longer matches
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 30);
  const Case cases[] = {{"empty", {}}, {"not png", {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {"bit flip", flipped}, {"cut", cut}};
  for (const Case& c : cases) {
    error.clear();
    EXPECT_FALSE(decodePng(c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  EXPECT_FALSE(readPng("/nonexistent/x.png", &error));
  EXPECT_NE(error.find("/nonexistent/x.png"), std::string::npos);
}

}  // namespace
}  // namespace rh
