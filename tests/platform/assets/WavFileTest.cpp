/*
 * Encodes a clip to WAV bytes and decodes it again to check format, clamping and samples, then
 * hands the decoder a file cut short.
 */
#include "platform/assets/WavFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/AudioClipData.h"

namespace rh {
namespace {

TEST(WavFile, RoundTripsSixteenBitStereo) {
  AudioClipData clip;
  clip.channels = 2;
  clip.setSamples({0.f, 1.f, -1.f, 0.5f, 2.f, -3.f});  // the last two are clamped
  auto back = decodeWav(encodeWav(clip));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->channels, 2);
  EXPECT_EQ(back->sampleRate, 44100);
  ASSERT_EQ(back->pcm.size(), 6u);
  const float expected[] = {0.f, 1.f, -1.f, 0.5f, 1.f, -1.f};
  // Samples are interleaved, so i = 3 is frame 1, channel 1. One 16-bit step of error is allowed
  // for rounding.
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(back->sample(i / 2, static_cast<int>(i % 2)), expected[i], 1.f / 32767.f);

  std::string error;
  std::vector<uint8_t> truncated = encodeWav(clip);
  // A plain PCM header alone takes 44 bytes.
  truncated.resize(40);
  EXPECT_FALSE(decodeWav(truncated, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace rh
