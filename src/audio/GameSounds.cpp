/*
 * Creates the audio objects in code and fills them with clips fetched by name. A source started
 * with play() needs a clip of its own, so it gets one here; the sources used for one-shot sounds
 * get none, as SoundController passes the clip with each call. The train source is the exception:
 * its clip is swapped in just before it plays.
 */
#include "audio/GameSounds.h"

#include <string>

#include "audio/SoundController.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"

namespace {

rh::AudioSource& addSource(rh::World& world, rh::Transform& parent, const std::string& name,
                           const char* clip = nullptr, bool loop = false, float volume = 1.f) {
  rh::AudioSource& s = world.createObject(name, &parent).addComponent<rh::AudioSource>();
  if (clip) s.setClip(rh::AudioClip::named(clip));
  s.setLoop(loop);
  s.setVolume(volume);
  return s;
}

}  // namespace

rh::AudioManager& createAudioManager(rh::World& world) {
  rh::AudioManager& m = world.createObject("AudioManager").addComponent<rh::AudioManager>();
  m.addMusic("MenuBg", rh::AudioClip::named("MenuMusic"));
  m.addMusic("PlayBg", rh::AudioClip::named("LevelMusic"));
  m.addSound("Win", rh::AudioClip::named("LevelComplete"));
  m.addSound("Fail", rh::AudioClip::named("LevelFailed"));
  return m;
}

SoundController& createSoundController(rh::World& world, rh::Transform* parent) {
  rh::GameObject& o = world.createObject("SoundController", parent);
  SoundController& c = o.addComponent<SoundController>();
  c._ButtonClick = rh::AudioClip::named("ButtonClick");
  c._ButtonClick2 = rh::AudioClip::named("ButtonClick2");
  c._ANClip = rh::AudioClip::named("StationChime");
  c._LFClip = rh::AudioClip::named("LevelFailed");
  c._LCClip = rh::AudioClip::named("LevelComplete");
  c._HaltClip = rh::AudioClip::named("HaltWhistle");
  c._Title = rh::AudioClip::named("TitleJingle");
  c.TrainSlow = rh::AudioClip::named("TrainSlow");
  c.TrainSpeed = rh::AudioClip::named("TrainFast");
  c.Trainidle = rh::AudioClip::named("TrainIdle");

  rh::Transform& t = o.transform();
  // The sources sit on child objects, each with its own clip, loop and volume settings, so
  // changing one leaves the others alone.
  c._Announcement = &addSource(world, t, "Announcement");
  c._ButtonSource = &addSource(world, t, "ButtonSource");
  c._ButtonSource2 = &addSource(world, t, "ButtonSource2");
  // The horn and the brake sound for as long as their buttons are held.
  c._HornSource = &addSource(world, t, "HornSource", "HornLoop", true);
  c._BreakSource = &addSource(world, t, "BreakSource", "BrakeSqueal", true);
  // PlayBG() sets no volume, so the 0.5 given here is what the music keeps.
  c._BGSource = &addSource(world, t, "BGSource", "LevelMusic", true, 0.5f);
  // Loops without a clip until playTrainSound() puts in the idle, slow or fast one.
  c._TrainSource = &addSource(world, t, "TrainSource", nullptr, true);
  c._LevelFailed = &addSource(world, t, "LevelFailed");
  c._LevelCompleted = &addSource(world, t, "LevelCompleted");
  // TrainCrash() calls play() and passes no clip, so the crash clip has to be set here.
  c._TrainCrash = &addSource(world, t, "TrainCrash", "Crash");
  c._Halt = &addSource(world, t, "Halt");
  return c;
}
