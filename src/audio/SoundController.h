#pragma once
// The game's sound-effect player and the keeper of the sound on/off setting.
// Each scene that makes sounds holds one; the other components reach it
// through Instance() and call one operation per event. Every operation can
// also be called by name (interface bindings, delayed calls).
//
// Two ways of playing, both on the source an operation names: play restarts
// the source's own clip from its beginning; a one shot mixes an extra playback
// of a clip over whatever the source plays, at the source's volume.
//
// The setting is the stored int "CheckForSounds": 1 is off, anything else (or
// no value at all) is on. It drives the listener volume, so it mutes every
// sound; it is re-read at creation and on every toggle, so a change made in
// one scene holds in the next.
#include <bitset>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class SoundController : public rh::Component {
  RH_COMPONENT(SoundController)
 public:
  static SoundController* Instance();
  static void registerMethods(rh::Methods<SoundController>& m);

  // ---- clips (set in the scene) ---------------------------------------------
  rh::AudioClipRef _ButtonClick;   // on _ButtonSource
  rh::AudioClipRef _ButtonClick2;  // on _ButtonSource2
  rh::AudioClipRef _ANClip;        // station announcement, on _Announcement
  rh::AudioClipRef _LFClip;        // level failed, on _LevelFailed
  rh::AudioClipRef _LCClip;        // level complete, on _LevelCompleted
  rh::AudioClipRef _HaltClip;      // the tutorial's halt call, on _Halt
  rh::AudioClipRef _Title;         // title jingle, on _LevelFailed
  rh::AudioClipRef TrainCrowd;     // not played by any operation
  rh::AudioClipRef TrainSlow;      // running slowly, on _TrainSource
  rh::AudioClipRef TrainSpeed;     // running fast, on _TrainSource
  rh::AudioClipRef Trainidle;      // standing, on _TrainSource

  // ---- sources (set in the scene) -------------------------------------------
  rh::Ref<rh::AudioSource> _Announcement;
  rh::Ref<rh::AudioSource> _ButtonSource;
  rh::Ref<rh::AudioSource> _ButtonSource2;
  rh::Ref<rh::AudioSource> _HornSource;      // its clip and looping are scene settings
  rh::Ref<rh::AudioSource> _BreakSource;     // its clip is a scene setting
  rh::Ref<rh::AudioSource> _BGSource;        // its clip is a scene setting
  rh::Ref<rh::AudioSource> _TrainSource;     // the operations set its clip
  rh::Ref<rh::AudioSource> _LevelFailed;     // level-failed clip and the title jingle
  rh::Ref<rh::AudioSource> _LevelCompleted;
  rh::Ref<rh::AudioSource> _TrainCrash;      // may be unset: the crash is then silent
  rh::Ref<rh::AudioSource> _Halt;

  void onCreate() override;
  void onCloned(const rh::CloneMap& map) override;

  // ---- operations -----------------------------------------------------------
  void OnButtonClick();
  void OnButtonClick2();
  void PlayBG();
  void StartHorn();
  void StopHorn();
  void TrainCrash();
  void PlayBreakSound();
  void StopBreakSound();
  void playTrainidle();
  void TrainSlowSound();
  void TrainFastSound();
  void playTrainCrowd();
  void PlayLevelFailed();
  void PlayLevelComplete();
  void PlayTitleSound();
  void PlayAnnouncement();
  void PlayHalt();
  // Toggles the stored setting, then applies it.
  void ChangeSoundState();
  // Listener volume 0 while the stored setting is 1, else 1.
  void CheckForSoundEnable();

 private:
  enum Field { kAnnouncement, kButtonSource, kButtonSource2, kHornSource, kBreakSource, kBGSource,
               kTrainSource, kLevelFailed, kLevelCompleted, kHalt, kFieldCount };
  // The source, or null with one warning per field for a scene that left it unset.
  rh::AudioSource* source(const rh::Ref<rh::AudioSource>& ref, Field field);
  void playTrainSound(const rh::AudioClipRef& clip, float pitch);

  std::bitset<kFieldCount> warned_;
};
