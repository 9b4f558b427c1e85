/*
 * Plays the game's sounds through a set of audio sources and mutes them all together at the
 * listener. The play methods fetch their source through source(), apart from TrainCrash(), and
 * then start the source's own clip or a one-shot clip held in a field. The train's idle, slow and
 * fast sounds share one source, so starting one replaces the last. PlayBreakSound() also sets the
 * shared LocomotiveSoundFlags.
 */
#include "audio/SoundController.h"

#include "core/GlobalVariables.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"
#include "play/LocomotiveSoundFlags.h"

namespace {
// Indexed by Field in source(), so the order must match that enum. _TrainCrash has no entry
// because it is never fetched that way.
constexpr const char* kFieldNames[] = {"_Announcement", "_ButtonSource", "_ButtonSource2", "_HornSource",
                                       "_BreakSource",  "_BGSource",     "_TrainSource",   "_LevelFailed",
                                       "_LevelCompleted", "_Halt"};
constexpr float kEffectVolume = 0.3f;
constexpr float kIdlePitch = 0.2f;
}  // namespace

SoundController* SoundController::Instance() { return rh::InstanceOf<SoundController>::get(); }

void SoundController::registerMethods(rh::Methods<SoundController>& m) {
  m.add("OnButtonClick", &SoundController::OnButtonClick)
      .add("OnButtonClick2", &SoundController::OnButtonClick2)
      .add("PlayBG", &SoundController::PlayBG)
      .add("StartHorn", &SoundController::StartHorn)
      .add("StopHorn", &SoundController::StopHorn)
      .add("TrainCrash", &SoundController::TrainCrash)
      .add("PlayBreakSound", &SoundController::PlayBreakSound)
      .add("StopBreakSound", &SoundController::StopBreakSound)
      .add("playTrainidle", &SoundController::playTrainidle)
      .add("TrainSlowSound", &SoundController::TrainSlowSound)
      .add("TrainFastSound", &SoundController::TrainFastSound)
      .add("playTrainCrowd", &SoundController::playTrainCrowd)
      .add("PlayLevelFailed", &SoundController::PlayLevelFailed)
      .add("PlayLevelComplete", &SoundController::PlayLevelComplete)
      .add("PlayTitleSound", &SoundController::PlayTitleSound)
      .add("PlayAnnouncement", &SoundController::PlayAnnouncement)
      .add("PlayHalt", &SoundController::PlayHalt)
      .add("ChangeSoundState", &SoundController::ChangeSoundState)
      .add("CheckForSoundEnable", &SoundController::CheckForSoundEnable);
}

// Applies the stored setting at once, so a game that was muted stays muted when a new controller
// appears.
void SoundController::onCreate() { CheckForSoundEnable(); }

// Points the source fields at the clone's own copies; otherwise a clone could play and stop the
// original's sources. A new source field has to join this list.
void SoundController::onCloned(const rh::CloneMap& map) {
  for (auto* r : {&_Announcement, &_ButtonSource, &_ButtonSource2, &_HornSource, &_BreakSource, &_BGSource,
                  &_TrainSource, &_LevelFailed, &_LevelCompleted, &_TrainCrash, &_Halt})
    *r = map.map(*r);
}

// Returns null for a source that is not set, so callers must test the result. The warning is
// logged once per field, not on each press or frame.
rh::AudioSource* SoundController::source(const rh::Ref<rh::AudioSource>& ref, Field field) {
  if (rh::AudioSource* s = ref.get()) return s;
  if (!warned_[field]) {
    warned_[field] = true;
    rh::Log::warning(std::string("SoundController on '") + name() + "': " + kFieldNames[field] +
                     " is not set; its sounds stay silent");
  }
  return nullptr;
}

void SoundController::OnButtonClick() {
  if (auto* s = source(_ButtonSource, kButtonSource)) s->playOneShot(_ButtonClick);
}

void SoundController::OnButtonClick2() {
  if (auto* s = source(_ButtonSource2, kButtonSource2)) s->playOneShot(_ButtonClick2);
}

void SoundController::PlayBG() {
  if (auto* s = source(_BGSource, kBGSource)) s->play();
}

void SoundController::StartHorn() {
  // The source loops as createSoundController() builds it, so the horn sounds until StopHorn().
  if (auto* s = source(_HornSource, kHornSource)) s->play();
}

void SoundController::StopHorn() {
  if (auto* s = source(_HornSource, kHornSource)) s->stop();
}

void SoundController::TrainCrash() {
  // Reads the reference directly, so a missing crash source stays silent without a warning.
  if (auto* s = _TrainCrash.get()) s->play();
}

void SoundController::PlayBreakSound() {
  // Only the sound depends on the source; the flags below are set even when it is missing.
  if (auto* s = source(_BreakSource, kBreakSource)) {
    s->setVolume(kEffectVolume);
    s->play();
  }
  // After braking the fast sound waits until the train has passed through the
  // slow band again, and the idle sound plays when the train next stands.
  LocomotiveSoundFlags::goingSlow = false;
  LocomotiveSoundFlags::goingSpeed = true;
  LocomotiveSoundFlags::crowdSnd = true;
}

void SoundController::StopBreakSound() {
  if (auto* s = source(_BreakSource, kBreakSource)) s->stop();
}

void SoundController::playTrainSound(const rh::AudioClipRef& clip, float pitch) {
  rh::AudioSource* s = source(_TrainSource, kTrainSource);
  if (!s) return;
  // All three settings are written on each call because the source is shared. Idle leaves the
  // pitch at 0.2, and the slow or fast sound would inherit it if it didn't set 1 again.
  s->setClip(clip);
  s->setPitch(pitch);
  s->setVolume(kEffectVolume);
  s->play();
}

void SoundController::playTrainidle() { playTrainSound(Trainidle, kIdlePitch); }
void SoundController::TrainSlowSound() { playTrainSound(TrainSlow, 1.f); }
void SoundController::TrainFastSound() { playTrainSound(TrainSpeed, 1.f); }

void SoundController::playTrainCrowd() {}

void SoundController::PlayLevelFailed() {
  if (auto* s = source(_LevelFailed, kLevelFailed)) {
    s->setVolume(kEffectVolume);
    s->playOneShot(_LFClip);
  }
}

void SoundController::PlayLevelComplete() {
  if (auto* s = source(_LevelCompleted, kLevelCompleted)) s->playOneShot(_LCClip);
}

void SoundController::PlayTitleSound() {
  // Shares the level-failed source and sets no volume, so the jingle plays at the source's last
  // one: 1 as built, 0.3 once PlayLevelFailed() has run.
  if (auto* s = source(_LevelFailed, kLevelFailed)) s->playOneShot(_Title);
}

void SoundController::PlayAnnouncement() {
  if (auto* s = source(_Announcement, kAnnouncement)) s->playOneShot(_ANClip);
}

void SoundController::PlayHalt() {
  if (auto* s = source(_Halt, kHalt)) s->playOneShot(_HaltClip);
}

void SoundController::ChangeSoundState() {
  rh::Preferences& prefs = world().prefs();
  const int stored = prefs.getInt(GlobalVariables::sSoundsString);
  // A stored 1 means sound off. Any other value counts as on, so the first switch from 0 stores 1
  // and mutes, and the next stores 0.
  prefs.setInt(GlobalVariables::sSoundsString, stored == 1 ? 0 : 1);
  // Must follow the write, since it reads the preference back.
  CheckForSoundEnable();
}

void SoundController::CheckForSoundEnable() {
  const bool off = world().prefs().getInt(GlobalVariables::sSoundsString) == 1;
  // Changing the listener leaves each source's own volume alone, so nothing has to be restored
  // when sound comes back on.
  if (auto* audio = world().system<rh::AudioSystem>()) audio->setListenerVolume(off ? 0.f : 1.f);
}
