// The named-clip audio manager: music and jingles by name, kept across scene loads.
#include <gtest/gtest.h>

#include "AudioTestClips.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

using namespace rh;
using audio_test::tone;

namespace {

// Every scene may carry a manager of its own, as a player can start in any of
// them; only the first one made lives on.
void buildManager(World& world) {
  // Each call makes a new object and component, so loading a second scene really does put two
  // managers in the world for a moment.
  AudioManager& m = world.createObject("AudioManager").addComponent<AudioManager>();
  m.addMusic("MenuBg", tone("menu", 330, 2.f));
  m.addMusic("PlayBg", tone("level", 262, 2.f));
  m.addSound("Win", tone("win", 660, 0.5f));
  m.addSound("Fail", tone("fail", 196, 0.5f), 0.8f);
}

// The parameter is true for the headless device and false for the default one; the tests below
// must hold on both.
class AudioManagerTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    auto sys = GetParam() ? createAudioSystem(true) : createAudioSystem(false);
    world.addSystem(std::move(sys));
    world.registerScene("Menu", [](SceneBuild& b) {
      // The step holds b by reference, so it has to run while the SceneBuild is still alive.
      b.step([&b] {
        buildManager(b.world);
        AudioSource& s = b.world.createObject("MenuSpeaker").addComponent<AudioSource>();
        s.setClip(tone("birds", 2000, 1.f));
        s.setLoop(true);
        // The component already exists when this is set; the first test finds the speaker playing
        // after one frame, so the flag still counts during a scene build.
        s.setPlayOnCreate(true);
      });
    });
    world.registerScene("Level", [](SceneBuild& b) { b.step([&b] { buildManager(b.world); }); });
  }
  void frame() { world.tick(1.f / 60); }
  World world;
};

TEST_P(AudioManagerTest, MusicPlaysOnAcrossASceneChangeAndTheSecondManagerGoes) {
  ASSERT_TRUE(world.loadScene("Menu"));
  frame();
  AudioManager* first = AudioManager::Instance();
  ASSERT_NE(first, nullptr);
  first->PlayMusic("MenuBg");
  AudioSource* menuSpeaker = world.find("MenuSpeaker")->getComponent<AudioSource>();
  ASSERT_TRUE(menuSpeaker->isPlaying());
  // The raw pointer must not be used once the next scene is loaded. The Ref can be: it tests false
  // when its source is gone.
  Ref<AudioSource> speaker = menuSpeaker;

  ASSERT_TRUE(world.loadScene("Level"));
  frame();
  // The Level scene has built a manager of its own by now; one frame later only the first is left,
  // still with its music.
  EXPECT_EQ(world.findObjectsOfType<AudioManager>().size(), 1u);
  EXPECT_EQ(AudioManager::Instance(), first);
  EXPECT_TRUE(world.isKeptAlive(first->gameObject()));
  EXPECT_FALSE(speaker) << "the menu's own sources go with the menu";
  ASSERT_NE(first->music("MenuBg"), nullptr);
  EXPECT_TRUE(first->music("MenuBg")->isPlaying());

  // A level starts: the menu music gives way to the level's.
  first->StopMusic("MenuBg");
  first->PlayMusic("PlayBg");
  EXPECT_FALSE(first->music("MenuBg")->isPlaying());
  EXPECT_TRUE(first->music("PlayBg")->isPlaying());

  // The level is completed: the music stops and the jingle plays once.
  first->StopMusic("PlayBg");
  first->PlaySound("Win");
  EXPECT_FALSE(first->music("PlayBg")->isPlaying());
  // A snapshot of the voice, so the three checks below describe the same moment.
  const VoiceState win = first->sound("Win")->deviceState();
  EXPECT_TRUE(win.mainPlaying);
  EXPECT_FALSE(win.looping);
  EXPECT_EQ(win.clip, "win");
}

TEST_P(AudioManagerTest, MusicPlaysLoopedAtFullVolumeWhateverItWasSetTo) {
  ASSERT_TRUE(world.loadScene("Menu"));
  frame();
  AudioManager* m = AudioManager::Instance();
  AudioSource* music = m->music("MenuBg");
  // Both settings are made wrong on purpose: PlayMusic has to put the gain back to 1 and the loop
  // back on.
  music->setVolume(0.25f);
  music->setLoop(false);
  m->PlayMusic("MenuBg");
  const VoiceState st = music->deviceState();
  EXPECT_TRUE(st.mainPlaying);
  EXPECT_TRUE(st.looping);
  EXPECT_FLOAT_EQ(st.gain, 1.f);
  EXPECT_FLOAT_EQ(m->sound("Fail")->volume(), 0.8f) << "sounds keep their own volume";
}

TEST_P(AudioManagerTest, UnknownNamesAreReportedAndChangeNothing) {
  ASSERT_TRUE(world.loadScene("Menu"));
  frame();
  AudioManager* m = AudioManager::Instance();
  // Started first so that the refused calls below have something they could disturb. Musics and
  // sounds are looked up apart, so a name known as one is unknown as the other.
  m->PlayMusic("MenuBg");
  LogCapture log;
  m->PlayMusic("Win");  // a sound, not a music
  m->StopMusic("Nope");
  m->PlaySound("MenuBg");
  EXPECT_TRUE(log.contains("the audio manager has no music named 'Win'"));
  EXPECT_TRUE(log.contains("the audio manager has no music named 'Nope'"));
  EXPECT_TRUE(log.contains("the audio manager has no sound named 'MenuBg'"));
  EXPECT_FALSE(m->sound("Win")->isPlaying());
  EXPECT_TRUE(m->music("MenuBg")->isPlaying());
}

// Bool() runs every test twice, and the names here tell the runs apart in the report.
INSTANTIATE_TEST_SUITE_P(Devices, AudioManagerTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Headless" : "OpenAlDefault"; });

TEST(AudioManagerClock, AskingForTheMusicAlreadyPlayingDoesNotRestartIt) {
  World world;
  AudioSystem& audio = world.addSystem(createAudioSystem(true));
  AudioManager& m = world.createObject("AudioManager").addComponent<AudioManager>();
  m.addMusic("MenuBg", tone("menu", 330, 2.f));
  m.PlayMusic("MenuBg");
  // The world is never ticked here, so this call alone moves the headless clock. At 0.75 s the 2 s
  // clip is still in its first round, and a restart would show as position 0.
  audio.backend().update(0.75);
  m.PlayMusic("MenuBg");
  EXPECT_NEAR(m.music("MenuBg")->deviceState().position, 0.75, 1e-3);
  m.PlaySound("MenuBg");  // not a sound: nothing restarts
  EXPECT_NEAR(m.music("MenuBg")->deviceState().position, 0.75, 1e-3);
}

}  // namespace
