// The disk cache of made sounds, and named clips made only when wanted.
#include "platform/audio/ClipCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/AssetRegistry.h"
#include "platform/audio/AudioClip.h"
#include "support/TempDir.h"

using namespace rh;
namespace fs = std::filesystem;

namespace {

AudioClipData beep(const std::string& name, size_t frames = 441, int channels = 1) {
  AudioClipData d;
  d.name = name;
  d.channels = channels;
  std::vector<float> s(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(i % 50) / 50.f - 0.5f;
  d.setSamples(s);
  d.loopable = channels == 2;
  return d;
}

std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  return out;
}

TEST(ClipCache, AStoredClipReadsBackAsItWasAndOnlyForItsVersion) {
  testing_support::TempDir dir;
  const ClipCache cache(dir.file("sounds"));
  for (int channels : {1, 2}) {
    const AudioClipData clip = beep("Horn", 1000, channels);
    ASSERT_EQ(cache.store(clip, "v1"), "");
    const auto back = cache.load("Horn", "v1");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "Horn");
    EXPECT_EQ(back->channels, channels);
    EXPECT_EQ(back->sampleRate, clip.sampleRate);
    EXPECT_EQ(back->loopable, clip.loopable);
    EXPECT_EQ(back->pcm, clip.pcm);
  }
  EXPECT_FALSE(cache.load("Horn", "v2"));
  EXPECT_FALSE(cache.load("Crash", "v1"));
  // A new version replaces the old file rather than piling up beside it.
  ASSERT_EQ(cache.store(beep("Horn"), "v2"), "");
  EXPECT_EQ(filesIn(dir.file("sounds")), std::vector<std::string>{fs::path(cache.pathFor("Horn", "v2")).filename()});
  EXPECT_FALSE(cache.load("Horn", "v1"));
}

TEST(ClipCache, ADamagedFileReadsAsMissingAndIsReplacedWhole) {
  testing_support::TempDir dir;
  const ClipCache cache(dir.file("sounds"));
  const AudioClipData clip = beep("Crash");
  struct Damage {
    const char* what;
    void (*apply)(const std::string& path);
  };
  const Damage damages[] = {
      {"a flipped sample", [](const std::string& p) {
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(60);
         f.put('\x55');
       }},
      {"cut short", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) - 9); }},
      {"longer than it says", [](const std::string& p) { std::ofstream(p, std::ios::app | std::ios::binary) << "x"; }},
      {"empty", [](const std::string& p) { std::ofstream(p, std::ios::trunc); }},
      {"not a clip", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "RIFF....WAVEfmt and more text"; }},
  };
  for (const Damage& d : damages) {
    ASSERT_EQ(cache.store(clip, "v1"), "") << d.what;
    d.apply(cache.pathFor("Crash", "v1"));
    EXPECT_FALSE(cache.load("Crash", "v1")) << d.what;
  }
  ASSERT_EQ(cache.store(clip, "v1"), "");
  ASSERT_TRUE(cache.load("Crash", "v1"));
  EXPECT_EQ(cache.load("Crash", "v1")->pcm, clip.pcm);
}

TEST(ClipCache, WithoutAFolderNothingIsKeptAndSaysWhy) {
  const ClipCache none("");
  EXPECT_FALSE(none.store(beep("Horn"), "v1").empty());
  EXPECT_FALSE(none.load("Horn", "v1"));
  testing_support::TempDir dir;
  std::ofstream(dir.file("file")) << "in the way";
  const ClipCache blocked(dir.file("file") + "/sounds");
  EXPECT_NE(blocked.store(beep("Horn"), "v1"), "");
}

TEST(NamedClips, AreMadeOnlyWhenWantedAndASecondStartReadsThemFromDisk) {
  testing_support::TempDir dir;
  AudioClip::setCacheFolder(dir.file("sounds"));
  static std::atomic<int> made{0};
  auto recipe = [] {
    ++made;
    return beep("TestChime", 2205);
  };
  SoundClipRegistry::shared().add("TestChime", recipe, "v1");
  AudioClipRef chime = AudioClip::named("TestChime");
  ASSERT_TRUE(chime);
  // A silent run makes nothing until something plays the clip.
  EXPECT_FALSE(chime->isReady());
  EXPECT_EQ(made, 0);
  EXPECT_EQ(chime->frameCount(), 2205u);
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(fs::exists(ClipCache(dir.file("sounds")).pathFor("TestChime", "v1")));

  // What the next start finds, for a name this run has not made yet: the
  // sound is read, not made, once something is about to play it.
  ASSERT_EQ(ClipCache(dir.file("sounds")).store(beep("TestChimeAgain", 2205), "v1"), "");
  SoundClipRegistry::shared().add("TestChimeAgain", recipe, "v1");
  AudioClipRef again = AudioClip::named("TestChimeAgain");
  again->prepare();
  EXPECT_EQ(again->data().pcm, chime->data().pcm);
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(again->isReady());
}

// A device that holds a clip's sound frees the clip's own copy; what the
// clip says of itself stays, and its samples come back the same when asked
// for again: read from the disk, or made anew once the file is gone.
TEST(NamedClips, LetGoOfTheirSamplesOnceADeviceHoldsThemAndReadThemBackTheSame) {
  testing_support::TempDir dir;
  AudioClip::setCacheFolder(dir.file("sounds"));
  static std::atomic<int> made{0};
  SoundClipRegistry::shared().add("TestHorn", [] {
    ++made;
    return beep("TestHorn", 2205, 2);
  }, "v1");
  AudioClipRef horn = AudioClip::named("TestHorn");
  ASSERT_TRUE(horn);
  const std::vector<int16_t> pcm = horn->data().pcm;
  ASSERT_EQ(made, 1);
  horn->letGoOfSamples();
  EXPECT_EQ(horn->frameCount(), 2205u);
  EXPECT_EQ(horn->channels(), 2);
  EXPECT_FLOAT_EQ(horn->lengthSeconds(), 0.05f);
  EXPECT_EQ(horn->data().pcm, pcm);
  EXPECT_EQ(made, 1) << "read back from the disk, not made again";

  horn->letGoOfSamples();
  fs::remove(ClipCache(dir.file("sounds")).pathFor("TestHorn", "v1"));
  EXPECT_EQ(horn->data().pcm, pcm);
  EXPECT_EQ(made, 2);

  // A clip with nothing on disk to read back keeps its samples.
  AudioClipRef plain = AudioClip::create(beep("Plain", 300));
  plain->letGoOfSamples();
  EXPECT_EQ(plain->data().pcm, beep("Plain", 300).pcm);
}

}  // namespace
