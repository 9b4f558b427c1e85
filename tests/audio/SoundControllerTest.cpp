// The sound controller's operations on its sources, and the stored sound
// setting, against a real store file and the silent sound device.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "audio/GameSounds.h"
#include "audio/SoundController.h"
#include "core/GlobalVariables.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/prefs/SqlitePreferences.h"
#include "play/LocomotiveSoundFlags.h"
#include "support/TempDir.h"

namespace {

// Plays one or more runs of the game on a single store file in a temporary folder. start() begins
// a run, controller() loads the scene that builds the sound controller, and stored() reads the
// setting back from disk. start() has to come first, since the other helpers rely on its world or
// its file.
class Sounds : public testing::Test {
 protected:
  // Ends the world, and the store it owns, before the temporary folder is removed.
  void TearDown() override { world_.reset(); }

  // One start of the game on the store file: a world, its sound device, and
  // (optionally) a value already stored for the sound setting.
  rh::World& start() {
    // The old world goes first, so its store is closed before the same file is opened again, as
    // between two real runs.
    world_.reset();
    world_ = std::make_unique<rh::World>();
    auto store = rh::SqlitePreferences::open(dir_.file("prefs.db"));
    EXPECT_TRUE(store);
    world_->setPreferences(std::move(store));
    audio_ = &world_->addSystem(rh::createAudioSystem(true));
    world_->registerScene("Sounds", [](rh::SceneBuild& b) { b.step([&b] { createSoundController(b.world); }); });
    return *world_;
  }
  // Loads the scene at each call, so each call stands for entering another scene with a new
  // controller. Don't go on using a reference from an earlier call.
  SoundController& controller() {
    EXPECT_TRUE(world_->loadScene("Sounds"));
    SoundController* c = SoundController::Instance();
    EXPECT_NE(c, nullptr);
    return *c;
  }
  // Opens the file separately instead of asking the running world, so it sees what has reached the
  // disk. No value means the key is absent, which is not the same as a stored 0.
  std::optional<int> stored() {
    auto disk = rh::SqlitePreferences::open(dir_.file("prefs.db"));
    if (!disk->hasKey(GlobalVariables::sSoundsString)) return std::nullopt;
    return disk->getInt(GlobalVariables::sSoundsString);
  }

  testing_support::TempDir dir_;
  std::unique_ptr<rh::World> world_;
  rh::AudioSystem* audio_ = nullptr;
};

TEST_F(Sounds, AMissingSettingMeansOnAndTheFirstToggleTurnsSoundOff) {
  start();
  SoundController& c = controller();
  EXPECT_FLOAT_EQ(audio_->listenerVolume(), 1.f);
  EXPECT_EQ(stored(), std::nullopt) << "reading the setting stores nothing";

  c.ChangeSoundState();
  // The stored number means "off": 1 is silence and 0 is sound. A missing setting counts as on, so
  // the first toggle writes 1.
  EXPECT_EQ(stored(), 1);
  EXPECT_FLOAT_EQ(audio_->listenerVolume(), 0.f);
  // The device is checked as well, since the volume must reach it and not just be remembered by
  // the audio system.
  EXPECT_FLOAT_EQ(audio_->deviceListenerVolume(), 0.f);

  c.ChangeSoundState();
  EXPECT_EQ(stored(), 0);
  EXPECT_FLOAT_EQ(audio_->listenerVolume(), 1.f);
}

TEST_F(Sounds, TheStoredSettingDecidesAtCreationAndEveryOtherValueMeansOn) {
  struct Case {
    int value;
    float volume;     // at creation
    int afterToggle;  // stored by the first toggle
  };
  // Only 1 mutes. A stored 2 or -1 counts as on, so the toggle writes 1 for them, just as it does
  // for 0; a stored 1 goes back to 0.
  for (const Case& k : {Case{0, 1.f, 1}, Case{1, 0.f, 0}, Case{2, 1.f, 1}, Case{-1, 1.f, 1}}) {
    // The value has to be stored before controller() is called, because the setting is applied
    // when the controller is created.
    start().prefs().setInt(GlobalVariables::sSoundsString, k.value);
    SoundController& c = controller();
    EXPECT_FLOAT_EQ(audio_->listenerVolume(), k.volume) << "stored " << k.value;
    c.ChangeSoundState();
    EXPECT_EQ(stored(), k.afterToggle) << "stored " << k.value;
  }
}

TEST_F(Sounds, ASettingChangedInOneSceneHoldsInTheNext) {
  start();
  controller().ChangeSoundState();
  audio_->setListenerVolume(1.f);  // something else turned the volume up meanwhile
  controller();                    // the next scene's controller re-reads the store
  EXPECT_FLOAT_EQ(audio_->listenerVolume(), 0.f);
  // A new world on the same file: the muted state can now come only from disk.
  start();  // and so does the next run
  controller();
  EXPECT_FLOAT_EQ(audio_->listenerVolume(), 0.f);
}

// What each operation leaves on the source it names.
TEST_F(Sounds, EveryOperationActsOnItsSource) {
  start();
  SoundController& c = controller();
  struct Case {
    const char* operation;
    // A pointer to member lets the table name a source without a controller at hand; the loop
    // applies it to c.
    rh::Ref<rh::AudioSource> SoundController::*source;
    bool main;         // the source's own clip plays
    size_t oneShots;   // one shots sounding on it
    const char* clip;  // clip of the main playback, when it plays
  };
  const Case cases[] = {
      {"OnButtonClick", &SoundController::_ButtonSource, false, 1, ""},
      {"OnButtonClick2", &SoundController::_ButtonSource2, false, 1, ""},
      {"PlayBG", &SoundController::_BGSource, true, 0, "LevelMusic"},
      {"StartHorn", &SoundController::_HornSource, true, 0, "HornLoop"},
      {"TrainCrash", &SoundController::_TrainCrash, true, 0, "Crash"},
      {"PlayBreakSound", &SoundController::_BreakSource, true, 0, "BrakeSqueal"},
      {"playTrainidle", &SoundController::_TrainSource, true, 0, "TrainIdle"},
      {"TrainSlowSound", &SoundController::_TrainSource, true, 0, "TrainSlow"},
      {"TrainFastSound", &SoundController::_TrainSource, true, 0, "TrainFast"},
      {"PlayLevelFailed", &SoundController::_LevelFailed, false, 1, ""},
      {"PlayLevelComplete", &SoundController::_LevelCompleted, false, 1, ""},
      {"PlayTitleSound", &SoundController::_LevelFailed, false, 1, ""},
      {"PlayAnnouncement", &SoundController::_Announcement, false, 1, ""},
      {"PlayHalt", &SoundController::_Halt, false, 1, ""},
  };
  for (const Case& k : cases) {
    rh::AudioSource& s = *(c.*k.source).get();
    // Several rows share a source, such as the three train sounds or the failed and title jingles.
    // Stopping it first clears what an earlier row left, one shots included, so the counts belong
    // to this row alone.
    s.stop();
    // The operation is looked up by its name, so one that cannot be found by that name ends the
    // test here.
    ASSERT_TRUE(c.callMethod(k.operation)) << k.operation;
    const rh::VoiceState st = s.deviceState();
    EXPECT_EQ(st.mainPlaying, k.main) << k.operation;
    EXPECT_EQ(st.oneShots, k.oneShots) << k.operation;
    // The clip belongs to the main playback, so rows that play only a one shot have none to
    // compare.
    if (k.main) {
      EXPECT_EQ(st.clip, k.clip) << k.operation;
    }
  }

  // The rows above started the horn and the brake and left them sounding, so these stops have
  // something to end.
  c.StopHorn();
  c.StopBreakSound();
  EXPECT_FALSE(c._HornSource->isPlaying());
  EXPECT_FALSE(c._BreakSource->isPlaying());
}

TEST_F(Sounds, TheRunningSoundRestartsWithEachClipAtItsPitchAndVolume) {
  start();
  SoundController& c = controller();
  rh::AudioSource& train = *c._TrainSource.get();
  c.TrainFastSound();
  rh::VoiceState st = train.deviceState();
  EXPECT_EQ(st.clip, "TrainFast");
  EXPECT_FLOAT_EQ(st.pitch, 1.f);
  EXPECT_FLOAT_EQ(st.gain, 0.3f);

  // Lets the fast sound play for a second, so that position 0 after the switch proves a restart
  // and not a sound that had barely begun.
  audio_->backend().update(1.0);
  c.playTrainidle();
  st = train.deviceState();
  EXPECT_EQ(st.clip, "TrainIdle");
  EXPECT_FLOAT_EQ(st.pitch, 0.2f);
  EXPECT_FLOAT_EQ(st.gain, 0.3f);
  EXPECT_FLOAT_EQ(st.position, 0.f) << "a new clip starts from its beginning";
  EXPECT_TRUE(st.looping);

  c.TrainSlowSound();
  EXPECT_EQ(train.deviceState().clip, "TrainSlow");
  // The idle left the shared source at pitch 0.2; the slow sound has to set it back to 1 or it
  // would play at a fifth of its speed.
  EXPECT_FLOAT_EQ(train.deviceState().pitch, 1.f);
}

TEST_F(Sounds, TheBrakeHoldsBackTheFastSoundAndQueuesTheIdle) {
  start();
  SoundController& c = controller();
  // Each flag starts opposite to what the brake should leave, so every check below sees a real
  // change.
  LocomotiveSoundFlags::goingSlow = true;
  LocomotiveSoundFlags::goingSpeed = false;
  LocomotiveSoundFlags::crowdSnd = false;
  // Starts at full volume, so the 0.3 found afterwards can only come from the call.
  c._BreakSource->setVolume(1.f);
  c.PlayBreakSound();
  EXPECT_FALSE(LocomotiveSoundFlags::goingSlow);
  EXPECT_TRUE(LocomotiveSoundFlags::goingSpeed);
  EXPECT_TRUE(LocomotiveSoundFlags::crowdSnd);
  EXPECT_FLOAT_EQ(c._BreakSource->deviceState().gain, 0.3f);
  // The flags are static and outlast this world, so the two left true are cleared for the tests
  // that follow.
  LocomotiveSoundFlags::goingSpeed = LocomotiveSoundFlags::crowdSnd = false;
}

TEST_F(Sounds, TheLevelFailedVolumeCarriesOverToTheTitleJingle) {
  start();
  SoundController& c = controller();
  rh::AudioSource& shared = *c._LevelFailed.get();
  c.PlayTitleSound();
  EXPECT_FLOAT_EQ(shared.deviceState().oneShotGain, 1.f);
  // This sets the shared source to 0.3, and the title jingle never sets a volume of its own: it
  // plays at 1 before this call and at 0.3 after it.
  c.PlayLevelFailed();
  // Ends the failed sound, so the gain read next is the title jingle's.
  shared.stop();
  c.PlayTitleSound();
  EXPECT_FLOAT_EQ(shared.volume(), 0.3f);
  EXPECT_FLOAT_EQ(shared.deviceState().oneShotGain, 0.3f);
}

TEST_F(Sounds, OnlyTheCrashMayBeLeftUnsetAndTheCrowdPlaysNothing) {
  start();
  SoundController& c = controller();
  // Both sources are cleared, but only the horn is expected to warn about it.
  c._TrainCrash = nullptr;
  c._HornSource = nullptr;
  rh::LogCapture log;
  c.TrainCrash();
  c.playTrainCrowd();
  EXPECT_TRUE(log.lines().empty()) << "a missing crash source is silent, by design";
  c.StartHorn();
  c.StopHorn();
  EXPECT_EQ(log.lines().size(), 1u) << "one warning for the unset horn, not one a press";
  EXPECT_TRUE(log.contains("SoundController on 'SoundController': _HornSource is not set; its sounds stay silent"));
}

TEST_F(Sounds, TheAudioManagerCarriesTheGamesMusicAndJingles) {
  rh::World& w = start();
  rh::AudioManager& m = createAudioManager(w);
  struct Case {
    const char* name;
    bool music;
    const char* clip;
  };
  for (const Case& k : {Case{"MenuBg", true, "MenuMusic"}, Case{"PlayBg", true, "LevelMusic"},
                        Case{"Win", false, "LevelComplete"}, Case{"Fail", false, "LevelFailed"}}) {
    // Music and short sounds are looked up separately, so the case says which of the two to ask.
    rh::AudioSource* s = k.music ? m.music(k.name) : m.sound(k.name);
    ASSERT_NE(s, nullptr) << k.name;
    ASSERT_TRUE(s->clip()) << k.name;
    EXPECT_EQ(s->clip()->name(), k.clip) << k.name;
  }
  // Being kept alive, the manager carries on across scene changes, while the sound controller is
  // built again by each scene load in these tests.
  EXPECT_TRUE(w.isKeptAlive(m.gameObject()));
}

}  // namespace
