// What the player hears: every operation of the sound controller played
// through OpenAL Soft's own mixer (the loopback device) and measured. With
// RAILHEAD_AUDIO_DUMP set to a folder, each mix is also written there as WAV,
// to listen to and inspect with outside tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/GameSounds.h"
#include "audio/SoundController.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/AudioClipData.h"
#include "platform/audio/AudioClip.h"
#include "platform/assets/WavFile.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/World.h"

namespace {

struct Level {
  float peak = 0;
  float rms = 0;
};

Level measure(const std::vector<float>& mix) {
  Level l;
  double sum = 0;
  for (float s : mix) {
    l.peak = std::max(l.peak, std::fabs(s));
    sum += static_cast<double>(s) * s;
  }
  l.rms = mix.empty() ? 0.f : static_cast<float>(std::sqrt(sum / static_cast<double>(mix.size())));
  return l;
}

void dump(const std::string& name, const std::vector<float>& mix, int rate) {
  const char* dir = std::getenv("RAILHEAD_AUDIO_DUMP");
  if (!dir || !*dir) return;
  std::filesystem::create_directories(dir);
  rh::AudioClipData clip;
  clip.name = name;
  clip.sampleRate = rate;
  clip.channels = 2;
  clip.setSamples(mix);
  rh::writeWav((std::filesystem::path(dir) / (name + ".wav")).string(), clip);
}

class Mix : public testing::Test {
 protected:
  void SetUp() override {
    auto sys = rh::createLoopbackAudioSystem();
    ASSERT_TRUE(sys);
    audio = &world.addSystem(std::move(sys));
    world.beginBatch();
    controller = &createSoundController(world);
    manager = &createAudioManager(world);
    world.endBatch();
    // A silent run makes a sound only once something plays it, and that sound
    // starts a frame or more later; every sound is made first so each mix
    // below hears its sound from its first sample.
    for (const std::string& name : rh::SoundClipRegistry::shared().names()) {
      const rh::AudioClipRef clip = rh::AudioClip::named(name);
      if (clip) clip->data();
    }
  }
  std::vector<float> listen(double seconds) {
    return audio->render(static_cast<size_t>(seconds * audio->outputSampleRate()));
  }

  rh::World world;
  rh::AudioSystem* audio = nullptr;
  SoundController* controller = nullptr;
  rh::AudioManager* manager = nullptr;
};

TEST_F(Mix, EverySoundReachesThePlayerAudibleAndUnclipped) {
  struct Case {
    const char* what;  // an operation of the controller, or a name of the manager
    double seconds;
  };
  const Case cases[] = {
      {"OnButtonClick", 0.3},   {"OnButtonClick2", 0.3},  {"StartHorn", 1.5},      {"TrainCrash", 3.0},
      {"PlayBreakSound", 1.5},  {"playTrainidle", 3.0},   {"TrainSlowSound", 4.0}, {"TrainFastSound", 4.0},
      {"PlayLevelFailed", 4.0}, {"PlayLevelComplete", 3.5}, {"PlayTitleSound", 5.5}, {"PlayAnnouncement", 3.0},
      {"PlayHalt", 1.5},        {"MenuBg", 6.0},          {"PlayBg", 6.0},         {"Win", 3.5},
      {"Fail", 4.0},
  };
  for (const Case& k : cases) {
    const std::string what = k.what;
    if (manager->music(what))
      manager->PlayMusic(what);
    else if (manager->sound(what))
      manager->PlaySound(what);
    else
      ASSERT_TRUE(controller->callMethod(what)) << what;
    const std::vector<float> mix = listen(k.seconds);
    const Level l = measure(mix);
    dump(what, mix, audio->outputSampleRate());
    EXPECT_GT(l.rms, 0.01f) << what << " is too quiet to hear";
    EXPECT_LT(l.peak, 1.0f) << what << " clips";
    for (rh::AudioSource* s : world.findObjectsOfType<rh::AudioSource>()) s->stop();
    EXPECT_EQ(measure(listen(0.05)).peak, 0.f) << "stop leaves nothing behind " << what;
  }
}

// The music is played from its file on disk a piece at a time, and goes round
// its loop without a gap: what is heard past its end is its start again.
TEST_F(Mix, TheMusicStreamsAndLoopsWithoutAGap) {
  for (const char* name : {"MenuBg", "PlayBg"}) {
    rh::AudioSource* music = manager->music(name);
    ASSERT_TRUE(music && music->clip());
    const rh::AudioClipRef clip = music->clip();
    EXPECT_TRUE(clip->streamed()) << name;
    ASSERT_EQ(clip->channels(), 2) << name;
    const std::vector<int16_t> pcm = clip->data().pcm;
    clip->letGoOfSamples();
    const size_t frames = clip->frameCount();
    manager->PlayMusic(name);
    const std::vector<float> mix = listen(clip->lengthSeconds() + 1.0);
    dump(std::string(name) + "Loop", mix, audio->outputSampleRate());
    float worst = 0;
    for (size_t i = 0; i < mix.size(); ++i)
      worst = std::max(worst, std::fabs(mix[i] - static_cast<float>(pcm[i % (2 * frames)]) / 32768.f));
    EXPECT_LT(worst, 1e-4f) << name;
    manager->StopMusic(name);
  }
}

TEST_F(Mix, TheSoundSettingMutesTheWholeMix) {
  manager->PlayMusic("MenuBg");
  controller->StartHorn();
  ASSERT_GT(measure(listen(0.2)).rms, 0.01f);
  controller->ChangeSoundState();  // off: nothing stored yet means on
  listen(0.02);
  EXPECT_EQ(measure(listen(0.2)).peak, 0.f);
  controller->ChangeSoundState();
  listen(0.02);
  EXPECT_GT(measure(listen(0.2)).rms, 0.01f);
}

}  // namespace
