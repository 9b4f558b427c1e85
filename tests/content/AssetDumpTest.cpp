// Writes every synthesized clip as WAV and every sprite as PNG into the folder named by the
// environment variable RAILHEAD_ASSET_DUMP, to listen to and measure them with
// outside tools. Skipped when the variable is not set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/assets/AssetRegistry.h"
#include "platform/assets/AudioClipData.h"
#include "platform/assets/Bitmap.h"
#include "platform/assets/PngFile.h"
#include "platform/assets/WavFile.h"

namespace rh {
namespace {

TEST(AssetDump, WritesEveryAsset) {
  const char* dir = std::getenv("RAILHEAD_ASSET_DUMP");
  if (!dir || !*dir) GTEST_SKIP() << "set RAILHEAD_ASSET_DUMP to a folder to write the assets there";
  std::filesystem::create_directories(dir);
  const std::filesystem::path root(dir);
  for (const std::string& name : SoundClipRegistry::shared().names())
    EXPECT_TRUE(writeWav((root / (name + ".wav")).string(), *SoundClipRegistry::shared().get(name)));
  for (const std::string& name : SpriteRegistry::shared().names())
    EXPECT_TRUE(writePng((root / (name + ".png")).string(), *SpriteRegistry::shared().get(name)));
}

}  // namespace
}  // namespace rh
