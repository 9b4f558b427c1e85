/*
 * Finds sources by name in two separate lists, one for music and one for sounds, and starts or
 * stops them. Adding an entry makes a child object with an AudioSource and stores a reference to
 * it, so a name has to be added before it can be played. Playing or stopping an unknown name logs
 * a warning and changes nothing.
 */
#include "platform/audio/AudioManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/World.h"

namespace rh {

AudioManager* AudioManager::Instance() { return InstanceOf<AudioManager>::get(); }

void AudioManager::onCreate() { claimKeepAlive(*this); }

// A copied manager's lists refer to the original's sources until each entry is passed through the
// clone map.
void AudioManager::onCloned(const CloneMap& map) {
  for (auto& r : music_) r = map.map(r);
  for (auto& r : sounds_) r = map.map(r);
}

AudioSource& AudioManager::addSource(const std::string& name, AudioClipRef clip) {
  GameObject& child = world().createObject(name, &transform());
  AudioSource& s = child.addComponent<AudioSource>();
  s.setClip(std::move(clip));
  return s;
}

AudioSource& AudioManager::addMusic(const std::string& name, AudioClipRef clip) {
  AudioSource& s = addSource(name, std::move(clip));
  s.setLoop(true);
  music_.push_back(&s);
  return s;
}

AudioSource& AudioManager::addSound(const std::string& name, AudioClipRef clip, float volume) {
  AudioSource& s = addSource(name, std::move(clip));
  s.setVolume(volume);
  sounds_.push_back(&s);
  return s;
}

AudioSource* AudioManager::byName(const std::vector<Ref<AudioSource>>& list, const std::string& name) {
  // Entries whose source is gone are skipped, and with duplicate names the one added first wins.
  for (const auto& r : list)
    if (AudioSource* s = r.get(); s && s->name() == name) return s;
  return nullptr;
}

AudioSource* AudioManager::music(const std::string& name) const { return byName(music_, name); }
AudioSource* AudioManager::sound(const std::string& name) const { return byName(sounds_, name); }

void AudioManager::PlayMusic(const std::string& name) {
  AudioSource* s = music(name);
  if (!s) {
    Log::warning("the audio manager has no music named '" + name + "'");
    return;
  }
  // Loop and volume are set again on each call, since holders of the source may have changed them.
  s->setLoop(true);
  s->setVolume(1.f);
  if (!s->isPlaying()) s->play();
}

void AudioManager::StopMusic(const std::string& name) {
  if (AudioSource* s = music(name))
    s->stop();
  else
    Log::warning("the audio manager has no music named '" + name + "'");
}

void AudioManager::PlaySound(const std::string& name) {
  AudioSource* s = sound(name);
  if (!s) {
    Log::warning("the audio manager has no sound named '" + name + "'");
    return;
  }
  // Unlike music, a sound keeps its current volume and starts over if it is already playing.
  s->setLoop(false);
  s->play();
}

}  // namespace rh
