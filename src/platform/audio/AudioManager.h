#pragma once
// The named-clip audio manager: music and jingles by name, across scene loads.
// One instance lives for the run (the first one made is kept alive; a later
// copy, from a scene that also carries one, removes itself). Each music and
// each sound is an AudioSource on a child object bearing its name.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace rh {

class AudioManager : public Component {
  RH_COMPONENT(AudioManager)
 public:
  static AudioManager* Instance();

  // A child object `name` with a looping source of `clip`.
  AudioSource& addMusic(const std::string& name, AudioClipRef clip);
  // A child object `name` with a source that plays `clip` once, at `volume`.
  AudioSource& addSound(const std::string& name, AudioClipRef clip, float volume = 1.f);

  // The music source of that name plays looping at full volume (no fade). A
  // music already playing carries on where it is, so a scene that asks for
  // the music already running causes no jump.
  void PlayMusic(const std::string& name);
  void StopMusic(const std::string& name);
  // The sound source of that name plays its clip once, from its beginning.
  void PlaySound(const std::string& name);

  AudioSource* music(const std::string& name) const;
  AudioSource* sound(const std::string& name) const;

  void onCreate() override;
  void onCloned(const CloneMap& map) override;

 private:
  AudioSource& addSource(const std::string& name, AudioClipRef clip);
  static AudioSource* byName(const std::vector<Ref<AudioSource>>& list, const std::string& name);

  std::vector<Ref<AudioSource>> music_;
  std::vector<Ref<AudioSource>> sounds_;
};

}  // namespace rh
