#include "content/sound/SoundRecipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/assets/AssetRegistry.h"
#include "platform/assets/AudioClipData.h"

namespace rh {
namespace {

// Average absolute step between neighbouring samples of one channel: what a
// seam has to stay within to be inaudible.
double meanStep(const AudioClipData& c, int ch) {
  double sum = 0;
  for (size_t i = 1; i < c.frameCount(); ++i) sum += std::fabs(c.sample(i, ch) - c.sample(i - 1, ch));
  return sum / static_cast<double>(c.frameCount() - 1);
}

struct Expected {
  const char* name;
  float minSeconds, maxSeconds;
  bool loop;
  int channels;
};

const Expected kClips[] = {
    {"ButtonClick", 0.05f, 0.2f, false, 1},   {"ButtonClick2", 0.05f, 0.25f, false, 1},
    {"Horn", 1.3f, 1.7f, false, 1},           {"HornLoop", 0.5f, 2.f, true, 1},
    {"BrakeSqueal", 1.1f, 1.3f, true, 1},     {"TrainIdle", 1.f, 4.f, true, 1},
    {"TrainSlow", 2.f, 8.f, true, 1},         {"TrainFast", 2.f, 8.f, true, 1},
    {"Crash", 1.5f, 3.f, false, 1},           {"StationChime", 1.5f, 3.5f, false, 1},
    {"HaltWhistle", 0.8f, 2.f, false, 1},     {"LevelComplete", 1.5f, 5.f, false, 2},
    {"LevelFailed", 1.5f, 5.f, false, 2},     {"TitleJingle", 2.f, 6.f, false, 2},
    {"MenuMusic", 15.f, 30.f, true, 2},       {"LevelMusic", 15.f, 30.f, true, 2},
};

TEST(SoundRecipes, EveryClipHasItsShapeLevelAndSeams) {
  SoundClipRegistry& clips = SoundClipRegistry::shared();
  ASSERT_EQ(clips.names().size(), std::size(kClips));
  for (const Expected& e : kClips) {
    SCOPED_TRACE(e.name);
    auto clip = clips.get(e.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, e.name);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, e.channels);
    EXPECT_EQ(clip->loopable, e.loop);
    EXPECT_GE(clip->lengthSeconds(), e.minSeconds);
    EXPECT_LE(clip->lengthSeconds(), e.maxSeconds);
    // Loud enough to be heard, never past full scale.
    EXPECT_LE(clip->peak(), 1.f);
    // Music loops are mastered low to sit under the effects.
    EXPECT_GE(clip->peak(), e.loop && e.channels == 2 ? 0.25f : 0.5f);
    const size_t last = clip->frameCount() - 1;
    for (int ch = 0; ch < clip->channels; ++ch) {
      if (e.loop) {
        // The loop's wrap from last to first sample is no bigger than a typical step.
        EXPECT_LE(std::fabs(clip->sample(last, ch) - clip->sample(0, ch)), 4.0 * meanStep(*clip, ch));
      } else {
        // A one-shot starts and ends in silence, so it never clicks.
        EXPECT_LE(std::fabs(clip->sample(0, ch)), 0.05f);
        EXPECT_LE(std::fabs(clip->sample(last, ch)), 0.01f);
      }
    }
  }
}

}  // namespace
}  // namespace rh
