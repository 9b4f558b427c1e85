// Sound sources on every kind of device: OpenAL Soft's default device (the
// null backend under ALSOFT_DRIVERS=null), its loopback device, whose mix the
// tests read back, and the headless stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestClips.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "support/TempDir.h"

using namespace rh;
using audio_test::tone;

namespace {

// Picks the device the fixture builds. Only the last two let a test move the clock, so rules about
// time leave OpenAl out.
enum class Device { OpenAl, Loopback, Headless };

// Gives each run a readable suffix. GoogleTest accepts only letters, digits and underscores in it,
// so the labels are single words.
std::string deviceLabel(const testing::TestParamInfo<Device>& p) {
  switch (p.param) {
    case Device::OpenAl: return "OpenAlDefault";
    case Device::Loopback: return "OpenAlLoopback";
    case Device::Headless: return "Headless";
  }
  return "?";
}

// Gives each test a fresh world with one audio system of the kind asked for. The world owns the
// system and audio is only a borrowed pointer, valid as long as the world.
class SourceFixture : public testing::TestWithParam<Device> {
 protected:
  void SetUp() override {
    std::unique_ptr<AudioSystem> sys;
    switch (GetParam()) {
      case Device::OpenAl: sys = createAudioSystem(false); break;
      case Device::Loopback: sys = createLoopbackAudioSystem(); break;
      case Device::Headless: sys = createAudioSystem(true); break;
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with audio
    // still null.
    ASSERT_TRUE(sys);
    audio = &world.addSystem(std::move(sys));
  }

  // Makes an object with a source that is set up but not yet playing. The name matters: the
  // warnings checked below quote it.
  AudioSource& source(const std::string& name, AudioClipRef clip, bool loop = false) {
    AudioSource& s = world.createObject(name).addComponent<AudioSource>();
    s.setClip(std::move(clip));
    s.setLoop(loop);
    return s;
  }

  // Moves the device's clock on: the loopback device by mixing, the headless
  // one by its own clock. The default device runs on the wall clock.
  void advance(double seconds) {
    // Rendering is what moves the loopback clock, so the samples are thrown away here. The count
    // is cut to whole frames: 0.5 s at 44100 Hz would be 22050.
    if (GetParam() == Device::Loopback)
      audio->render(static_cast<size_t>(seconds * audio->outputSampleRate()));
    else
      audio->backend().update(seconds);
  }

  World world;
  AudioSystem* audio = nullptr;
  // The lengths matter to the clock tests: an advance of 0.4 s outlasts the 0.25 s beep but not
  // the 1 s hum.
  AudioClipRef hum = tone("hum", 220, 1.0f);
  AudioClipRef beep = tone("beep", 880, 0.25f);
};

// ---- rules every device keeps --------------------------------------------------

class SourceRules : public SourceFixture {};

TEST_P(SourceRules, SettingsReachTheDeviceBeforeAndDuringPlayback) {
  AudioSource& s = source("Train", hum, true);
  s.setVolume(0.3f);
  s.setPitch(0.2f);
  s.play();
  // deviceState() is what the device reports, not the source's own settings. It is a copy, so it
  // has to be fetched again after each change.
  VoiceState st = s.deviceState();
  EXPECT_TRUE(st.mainPlaying);
  EXPECT_EQ(st.clip, "hum");
  EXPECT_FLOAT_EQ(st.gain, 0.3f);
  EXPECT_FLOAT_EQ(st.pitch, 0.2f);
  EXPECT_TRUE(st.looping);

  s.setVolume(0.7f);
  s.setPitch(1.0f);
  s.setLoop(false);
  st = s.deviceState();
  EXPECT_FLOAT_EQ(st.gain, 0.7f);
  EXPECT_FLOAT_EQ(st.pitch, 1.0f);
  EXPECT_FALSE(st.looping);

  // Out of range values are held at the nearest limit, on the source and the device.
  s.setVolume(4.f);
  s.setPitch(-1.f);
  EXPECT_FLOAT_EQ(s.volume(), 1.f);
  EXPECT_FLOAT_EQ(s.deviceState().gain, 1.f);
  EXPECT_FLOAT_EQ(s.pitch(), 0.f);
  EXPECT_FLOAT_EQ(s.deviceState().pitch, 0.f);
}

TEST_P(SourceRules, OneShotPlaysOverTheMainPlaybackAndStopEndsBoth) {
  AudioSource& s = source("Buttons", hum, true);
  s.setVolume(0.6f);
  s.play();
  // The shot's own scale multiplies the source's volume: 0.6 * 0.5 gives the 0.3 expected below.
  s.playOneShot(beep, 0.5f);
  VoiceState st = s.deviceState();
  EXPECT_TRUE(st.mainPlaying);
  EXPECT_EQ(st.clip, "hum") << "a one shot leaves the source's clip alone";
  EXPECT_EQ(st.oneShots, 1u);
  EXPECT_FLOAT_EQ(st.oneShotGain, 0.3f);

  s.playOneShot(beep);  // one shots overlap freely
  EXPECT_EQ(s.deviceState().oneShots, 2u);
  s.setVolume(0.2f);    // the source's volume governs its one shots too
  // The gain reported is that of the latest shot, which has the default scale: 0.2 * 1. The first
  // shot, at half scale, would give 0.1.
  EXPECT_FLOAT_EQ(s.deviceState().oneShotGain, 0.2f);

  s.play();  // replaces the main playback only
  EXPECT_EQ(s.deviceState().oneShots, 2u);
  EXPECT_TRUE(s.isPlaying());

  s.stop();
  st = s.deviceState();
  EXPECT_FALSE(st.playing);
  EXPECT_EQ(st.oneShots, 0u);
  EXPECT_FALSE(s.isPlaying());
}

TEST_P(SourceRules, ListenerVolumeReachesTheDevice) {
  EXPECT_FLOAT_EQ(audio->deviceListenerVolume(), 1.f);
  audio->setListenerVolume(0.f);
  EXPECT_FLOAT_EQ(audio->listenerVolume(), 0.f);
  EXPECT_FLOAT_EQ(audio->deviceListenerVolume(), 0.f);
  // Held at the upper limit, as a source's volume is: 7 becomes 1.
  audio->setListenerVolume(7.f);
  EXPECT_FLOAT_EQ(audio->deviceListenerVolume(), 1.f);
}

TEST_P(SourceRules, ANewClipStopsTheOldOneUntilTheNextPlay) {
  AudioSource& s = source("Train", hum, true);
  s.play();
  // The source is looping, so it could not have ended by itself; only the change of clip explains
  // the silence.
  s.setClip(beep);
  EXPECT_FALSE(s.deviceState().mainPlaying);
  s.play();
  EXPECT_EQ(s.deviceState().clip, "beep");
  EXPECT_TRUE(s.isPlaying());
}

TEST_P(SourceRules, ASwitchedOffSourceStaysQuiet) {
  GameObject& page = world.createObject("Page");
  // The source sits on a child of the page, so the test also shows that switching off a parent
  // reaches the sources below it.
  AudioSource& s = world.createObject("Click", &page.transform()).addComponent<AudioSource>();
  s.setClip(hum);
  s.setLoop(true);
  s.play();
  ASSERT_TRUE(s.isPlaying());
  page.setActive(false);
  EXPECT_FALSE(s.isPlaying()) << "switching the object off stops its sound";

  LogCapture log;
  s.play();
  s.playOneShot(beep);
  EXPECT_FALSE(s.isPlaying());
  // One line for each refused call, play() and playOneShot(). The capture starts after the page is
  // switched off, so it counts nothing from that step.
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.containsPrefix("the sound source on 'Click' is switched off"));
}

TEST_P(SourceRules, PlayOnCreatePlaysAtCreationAndOnEachReturn) {
  // The batch lets the clip and the flags be set before creation is completed at endBatch().
  // Nothing here calls play(): each start comes from the flag.
  world.beginBatch();
  GameObject& o = world.createObject("Ambience");
  AudioSource& s = o.addComponent<AudioSource>();
  s.setClip(hum);
  s.setLoop(true);
  s.setPlayOnCreate(true);
  world.endBatch();
  EXPECT_TRUE(s.isPlaying());
  o.setActive(false);
  EXPECT_FALSE(s.isPlaying());
  o.setActive(true);
  EXPECT_TRUE(s.isPlaying());
}

TEST_P(SourceRules, MissingClipsAreReportedNotPlayed) {
  AudioSource& s = source("Horn", nullptr);
  LogCapture log;
  s.play();
  s.playOneShot(nullptr);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(log.contains("the sound source on 'Horn' has no clip to play"));
  EXPECT_TRUE(log.contains("the sound source on 'Horn' was asked for a one shot without a clip"));
}

TEST_P(SourceRules, ACopyTakesTheSettingsButNotThePlayback) {
  AudioSource& s = source("Horn", hum, true);
  s.setVolume(0.4f);
  s.setPitch(1.5f);
  s.play();
  GameObject& copy = world.instantiate(s.gameObject());
  AudioSource* c = copy.getComponent<AudioSource>();
  ASSERT_NE(c, nullptr);
  // The clip is shared, not duplicated: both sources hold the same reference.
  EXPECT_EQ(c->clip(), hum);
  EXPECT_FLOAT_EQ(c->volume(), 0.4f);
  EXPECT_FLOAT_EQ(c->pitch(), 1.5f);
  EXPECT_TRUE(c->loop());
  EXPECT_FALSE(c->isPlaying());
  c->play();
  // Stopping the original while the copy plays shows that they do not share a voice.
  s.stop();
  EXPECT_TRUE(c->isPlaying()) << "the copy has a voice of its own";
}

INSTANTIATE_TEST_SUITE_P(Devices, SourceRules, testing::Values(Device::OpenAl, Device::Loopback, Device::Headless),
                         deviceLabel);

// ---- rules that need the device's clock in hand ---------------------------------

class ClockedSourceRules : public SourceFixture {};

TEST_P(ClockedSourceRules, PlayRestartsFromTheBeginning) {
  AudioSource& s = source("Train", hum, true);
  s.play();
  advance(0.5);
  // The clock moves in steps of the device's own, hence the 20 ms of slack. The restart below is
  // held to 1 ms, since no time passes after it.
  EXPECT_NEAR(s.deviceState().position, 0.5, 0.02);
  s.play();
  EXPECT_NEAR(s.deviceState().position, 0.0, 0.001);
  EXPECT_TRUE(s.isPlaying());
}

TEST_P(ClockedSourceRules, PitchSetsHowFastTheClipRuns) {
  AudioSource& s = source("Train", hum, true);
  s.setPitch(0.2f);
  s.play();
  advance(0.5);
  // Half a second at pitch 0.2 moves 0.5 * 0.2 = 0.1 s into the clip.
  EXPECT_NEAR(s.deviceState().position, 0.1, 0.02);
}

TEST_P(ClockedSourceRules, ClipsEndUnlessLooped) {
  AudioSource& once = source("Once", beep);
  AudioSource& looped = source("Looped", beep, true);
  AudioSource& withShot = source("WithShot", hum, true);
  once.play();
  looped.play();
  withShot.play();
  withShot.playOneShot(beep);
  // Longer than the beep's 0.25 s, so once has ended, looped is in its second round and the shot
  // on withShot is over, while its hum goes on.
  advance(0.4);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_TRUE(looped.isPlaying());
  EXPECT_TRUE(withShot.deviceState().mainPlaying);
  // Called directly rather than through a world tick, so only the audio system's start of frame
  // runs.
  audio->onFrameBegin(world);  // finished one shots are collected once a frame
  EXPECT_EQ(withShot.deviceState().oneShots, 0u);
}

INSTANTIATE_TEST_SUITE_P(Devices, ClockedSourceRules, testing::Values(Device::Loopback, Device::Headless),
                         deviceLabel);

// ---- the mix itself, read back from the loopback device -------------------------

class Mix : public testing::Test {
 protected:
  void SetUp() override {
    auto sys = createLoopbackAudioSystem();
    ASSERT_TRUE(sys);
    audio = &world.addSystem(std::move(sys));
    src = &world.createObject("Speaker").addComponent<AudioSource>();
    src->setClip(tone("low", 220, 1.0f, 0.4f));
  }
  // The left channel of the next `seconds` of mix.
  std::vector<float> listen(double seconds = 0.1) {
    // Each call takes the next stretch of the mix, so two calls in a row hear consecutive sound,
    // not the same sound twice.
    const auto frames = static_cast<size_t>(seconds * audio->outputSampleRate());
    std::vector<float> stereo = audio->render(frames);
    std::vector<float> left(frames);
    // The mix is interleaved stereo: frame i has its left sample at 2 * i and its right one after
    // it.
    for (size_t i = 0; i < frames; ++i) left[i] = stereo[2 * i];
    return left;
  }
  static float peak(const std::vector<float>& v) {
    float p = 0;
    for (float x : v) p = std::max(p, std::fabs(x));
    return p;
  }
  // Counts changes of sign between neighbouring samples. Zero counts as positive, so silence gives
  // no crossings.
  static int crossings(const std::vector<float>& v) {
    int n = 0;
    for (size_t i = 1; i < v.size(); ++i) n += (v[i - 1] < 0) != (v[i] < 0);
    return n;
  }

  World world;
  AudioSystem* audio = nullptr;
  AudioSource* src = nullptr;
  AudioClipRef high = tone("high", 1320, 1.0f, 0.3f);
};

TEST_F(Mix, AOneShotIsAddedToWhatTheSourcePlays) {
  src->play();
  const std::vector<float> mainOnly = listen();
  // Stopping before each take makes the next start at the beginning of its clip. All three takes
  // then line up, and can be compared sample by sample rather than by loudness.
  src->stop();
  src->playOneShot(high);
  const std::vector<float> shotOnly = listen();
  src->stop();
  src->play();
  src->playOneShot(high);
  const std::vector<float> both = listen();
  ASSERT_GT(peak(mainOnly), 0.05f);
  ASSERT_GT(peak(shotOnly), 0.05f);
  float worst = 0;
  // What is left after taking both single takes from the combined one should be only rounding.
  for (size_t i = 0; i < both.size(); ++i) worst = std::max(worst, std::fabs(both[i] - mainOnly[i] - shotOnly[i]));
  EXPECT_LT(worst, 1e-3f);
}

TEST_F(Mix, VolumeScalesAndListenerVolumeZeroMutes) {
  src->setLoop(true);
  src->play();
  const float full = peak(listen());
  src->setVolume(0.5f);
  listen(0.02);  // the device glides to a new gain over a few milliseconds
  // Compared as a ratio, so the test does not depend on how loud the device mixes the clip. A
  // tenth of a second holds 22 cycles of the 220 Hz tone, plenty to meet its peak.
  EXPECT_NEAR(peak(listen()) / full, 0.5f, 0.02f);
  audio->setListenerVolume(0.f);
  listen(0.02);
  EXPECT_EQ(peak(listen()), 0.f);
  EXPECT_TRUE(src->isPlaying()) << "muting leaves the sources playing";
  audio->setListenerVolume(1.f);
  listen(0.02);
  EXPECT_GT(peak(listen()), 0.1f);
}

TEST_F(Mix, PitchTransposesTheClip) {
  // The test runs through about 1.54 s of a 1 s clip (0.5, then 0.52 at double speed), so without
  // the loop the second count would fall short.
  src->setLoop(true);
  src->play();
  const int atOne = crossings(listen(0.5));
  src->setPitch(2.f);
  listen(0.02);
  const int atTwo = crossings(listen(0.5));
  // 220 Hz for half a second is 110 cycles, so 220 crossings; pitch 2 doubles that to 440.
  EXPECT_NEAR(atOne, 220, 4);  // two crossings a cycle, half a second
  EXPECT_NEAR(atTwo, 440, 6);
}

TEST_F(Mix, ADestroyedSourceFallsSilent) {
  src->setLoop(true);
  src->play();
  ASSERT_GT(peak(listen()), 0.1f);
  world.destroy(src->gameObject());
  // Destruction waits for the end of the frame, so a tick of no length is enough to carry it out.
  // From here src points at a freed component and must not be used.
  world.tick(0.f);  // freed at the end of the frame
  listen(0.02);
  EXPECT_EQ(peak(listen()), 0.f);
}

// A long clip kept on disk is played from its file a few pieces at a time:
// what comes out is the clip itself, sample for sample, across the pieces and
// round its loop; not looped, it ends as a whole clip would; played again, it
// starts over.
TEST_F(Mix, AStreamedClipIsTheClipAcrossItsPiecesAndRoundItsLoop) {
  testing_support::TempDir dir;
  // Has to come before the clip is first asked for by name.
  AudioClip::setCacheFolder(dir.file("sounds"));
  SoundClipRegistry::shared().add("TestStreamedLoop", [] {
    AudioClipData d;
    d.name = "TestStreamedLoop";
    d.channels = 2;
    d.loopable = true;
    // Two samples a frame: the kStreamedSeconds length plus 333 frames, which puts the clip just
    // past that length. The streamed() check below makes sure it really takes the streaming path.
    d.pcm.resize(2 * static_cast<size_t>(AudioClip::kStreamedSeconds * 44100) + 2 * 333);
    for (size_t i = 0; i < d.pcm.size(); i += 2) {
      // No two pieces alike: a piece out of place or a frame lost shows.
      d.pcm[i] = static_cast<int16_t>(static_cast<int>((i / 2 * 7919) % 20011) - 10005);
      // The left values run from -10005 to 10005 and repeat only after 20011 frames. The right
      // channel is minus half the left, so swapped channels show as well.
      d.pcm[i + 1] = static_cast<int16_t>(-d.pcm[i] / 2);
    }
    return d;
  }, "v1");
  const AudioClipRef clip = AudioClip::named("TestStreamedLoop");
  ASSERT_TRUE(clip && clip->streamed());
  // A copy, taken before the clip lets go of its samples; a reference would have nothing left to
  // compare with.
  const std::vector<int16_t> pcm = clip->data().pcm;
  clip->letGoOfSamples();
  const size_t frames = clip->frameCount();
  // The largest difference from the clip, from frame `from` of it on.
  auto worstAgainstClip = [&](const std::vector<float>& stereo, size_t from) {
    float worst = 0;
    for (size_t i = 0; i < stereo.size() / 2; ++i)
      for (size_t c = 0; c < 2; ++c) {
        // The index wraps at the clip's end, so a take that runs past it is compared with the
        // start again, as a loop should sound. Dividing by 32768 turns 16-bit samples into the
        // mix's scale.
        const float want = static_cast<float>(pcm[2 * ((from + i) % frames) + c]) / 32768.f;
        worst = std::max(worst, std::fabs(stereo[2 * i + c] - want));
      }
    return worst;
  };

  src->setClip(clip);
  src->setLoop(true);
  src->play();
  // One whole round and a third of the next, so the take crosses the loop's seam. The limit of
  // 1e-4 is about three 16-bit steps.
  EXPECT_LT(worstAgainstClip(audio->render(frames + frames / 3), 0), 1e-4f);
  EXPECT_TRUE(src->isPlaying());

  src->play();
  EXPECT_LT(worstAgainstClip(audio->render(1000), 0), 1e-4f) << "played again, it starts over";
  // The loop is taken off in the middle of playback, 1000 frames in. The next take covers the
  // rest, up to the exact last frame, so the clip must finish this round and not begin another.
  src->setLoop(false);
  EXPECT_LT(worstAgainstClip(audio->render(frames - 1000), 1000), 1e-4f);
  world.tick(0.f);
  EXPECT_EQ(peak(listen(0.6)), 0.f) << "not looped, it ends";
  // A tick of no length gives the audio system its per-frame work without adding time; the end of
  // the clip is asked for only after it.
  world.tick(0.f);
  EXPECT_FALSE(src->isPlaying());
}

// ---- devices ----------------------------------------------------------------------

TEST(AudioDevice, NoSoundDeviceMeansOneWarningAndSilentPlay) {
  // In place before the system is made, because the warning comes from createAudioSystem itself.
  LogCapture log;
  auto sys = createAudioSystem(false, "no such sound card");
  ASSERT_TRUE(sys);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.containsPrefix("sound is off: no sound device named 'no such sound card'"));
  EXPECT_TRUE(sys->isSilent());

  World world;
  // sys is empty after the move, so isSilent() had to be asked before this.
  world.addSystem(std::move(sys));
  AudioSource& s = world.createObject("Music").addComponent<AudioSource>();
  s.setClip(tone("hum", 220, 1.0f));
  s.setLoop(true);
  s.play();
  world.tick(1.f / 60);
  // Silent does not mean stopped: the source still reports its clip and playing state, so game
  // code that waits on a sound behaves the same without a device.
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.deviceState().clip, "hum");
  EXPECT_EQ(log.lines().size(), 1u) << "and nothing more after the first line";
}

TEST(AudioDevice, HeadlessRunsKeepTheClockThroughTheFrame) {
  World world;
  world.addSystem(createAudioSystem(true));
  AudioSource& s = world.createObject("Click").addComponent<AudioSource>();
  s.setClip(tone("click", 1000, 0.1f));
  s.play();
  // The tick's own time drives the headless clock. The clip lasts 0.1 s: after 0.05 s it still
  // plays, and after 0.05 + 0.06 = 0.11 s it has ended.
  world.tick(0.05f);
  EXPECT_TRUE(s.isPlaying());
  world.tick(0.06f);
  EXPECT_FALSE(s.isPlaying());
}

TEST(AudioDevice, WithoutAnAudioSystemSourcesKeepTheirSettingsAndPlayNothing) {
  // No audio system is added, so there is no voice to play on. The calls below must still be
  // harmless and the volume must be kept.
  World world;
  AudioSource& s = world.createObject("Horn").addComponent<AudioSource>();
  s.setClip(tone("horn", 440, 0.5f));
  s.setVolume(0.3f);
  s.play();
  s.playOneShot(s.clip());
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.volume(), 0.3f);
  EXPECT_FALSE(s.deviceState().playing);
}

// ---- clips ------------------------------------------------------------------------

TEST(AudioClipTest, UnplayableDataIsRefusedByName) {
  // Each case breaks one rule and keeps the others: 30 samples in 3 channels are 10 whole frames,
  // so only the channel count is wrong there. The 31 samples in 2 channels leave half a frame
  // over.
  struct Case {
    int channels;
    int rate;
    size_t samples;
    const char* message;
  };
  const Case cases[] = {
      {3, 44100, 30, "sound clip 'bad' has 3 channels; only mono and stereo play"},
      {1, 100, 30, "sound clip 'bad' has the sample rate 100 Hz, outside 8000-192000"},
      {1, 44100, 0, "sound clip 'bad' has no whole frames of sound"},
      {2, 44100, 31, "sound clip 'bad' has no whole frames of sound"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    // Built anew for each case, since create() is given the data by move.
    AudioClipData d;
    d.name = "bad";
    d.channels = c.channels;
    d.sampleRate = c.rate;
    d.pcm.assign(c.samples, 0);
    EXPECT_EQ(AudioClip::create(std::move(d)), nullptr) << c.message;
    EXPECT_TRUE(log.contains(c.message)) << c.message;
  }
}

TEST(AudioClipTest, RegisteredClipsAreSharedByName) {
  // The registry is shared by the whole process, so the name must not clash with clips that other
  // tests register.
  SoundClipRegistry::shared().add("TestBeep", [] {
    AudioClipData d;
    d.name = "TestBeep";
    d.setSamples(std::vector<float>(441, 0.25f));
    return d;
  });
  AudioClipRef a = AudioClip::named("TestBeep");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name(), "TestBeep");
  EXPECT_EQ(a->frameCount(), 441u);
  // Compares references: the second request must return the same clip, not an equal one made
  // again.
  EXPECT_EQ(AudioClip::named("TestBeep"), a);
  LogCapture log;
  EXPECT_EQ(AudioClip::named("NoSuchSound"), nullptr);
  EXPECT_FALSE(log.lines().empty());
}

}  // namespace
