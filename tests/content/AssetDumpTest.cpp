// Writes every synthesized clip as WAV and every sprite as PNG into the folder named by the
// environment variable RAILHEAD_ASSET_DUMP, to listen to and measure them with
// outside tools. Skipped when the variable is not set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/sound/AudioClipLibrary.h"
#include "platform/assets/PngFile.h"
#include "content/sprites/SpriteLibrary.h"
#include "platform/assets/WavFile.h"

namespace rh {
namespace {

TEST(AssetDump, WritesEveryAsset) {
  const char* dir = std::getenv("RAILHEAD_ASSET_DUMP");
  if (!dir || !*dir) GTEST_SKIP() << "set RAILHEAD_ASSET_DUMP to a folder to write the assets there";
  std::filesystem::create_directories(dir);
  const std::filesystem::path root(dir);
  for (const std::string& name : AudioClipLibrary::names())
    EXPECT_TRUE(writeWav((root / (name + ".wav")).string(), *AudioClipLibrary::shared().get(name)));
  for (const std::string& name : SpriteLibrary::names())
    EXPECT_TRUE(writePng((root / (name + ".png")).string(), *SpriteLibrary::shared().get(name)));
}

}  // namespace
}  // namespace rh
