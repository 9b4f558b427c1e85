/*
 * Writes a small bitmap out as PNG, once to a file and once to bytes in memory, then reads each
 * back with the test-support reader and compares every pixel with the source. The second test
 * takes the failing paths: a folder that does not exist and a bitmap with no pixels.
 */
#include "platform/assets/PngFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/Bitmap.h"
#include "platform/engine/Log.h"
#include "support/PngReader.h"
#include "support/TempDir.h"

namespace rh {
namespace {

TEST(PngFile, EveryPixelComesBackFromTheFileAndFromMemory) {
  // Edges, gradients and transparency, for every filter the writer may pick.
  Bitmap img(37, 23);
  // The factors keep the first two channels within a byte: 36 * 7 = 252 and 22 * 11 = 242. Columns
  // past 20 are fully transparent but still carry colour, which has to survive too.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      img.setPixel(x, y, {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11), static_cast<uint8_t>((x * y) % 256),
                          static_cast<uint8_t>(x > 20 ? 0 : 255 - y)});
  testing_support::TempDir dir;
  ASSERT_TRUE(writePng(dir.file("a.png"), img));
  std::string error;
  auto back = testing_support::readPng(dir.file("a.png"), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, img);
  auto fromMemory = testing_support::decodePng(encodePng(img), &error);
  ASSERT_TRUE(fromMemory) << error;
  EXPECT_EQ(*fromMemory, img);
}

TEST(PngFile, APictureThatCannotBeWrittenIsAWarningNamingTheFile) {
  LogCapture log;
  EXPECT_FALSE(writePng("/nonexistent/dir/x.png", Bitmap(4, 4)));
  EXPECT_TRUE(log.containsPrefix("Could not write the image file /nonexistent/dir/x.png: "));
  testing_support::TempDir dir;
  EXPECT_FALSE(writePng(dir.file("empty.png"), Bitmap()));
  EXPECT_TRUE(encodePng(Bitmap()).empty());
}

}  // namespace
}  // namespace rh
