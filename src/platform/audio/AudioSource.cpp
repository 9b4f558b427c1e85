/*
 * Keeps a source's settings itself and passes them on to a device voice once there is one. The
 * voice is made by the first playback that gets through its checks; until then setters only store
 * values, and stopping does nothing. From then on each setter also updates the voice, until
 * onDestroy gives it back.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace rh {

// The voice and system are left at their defaults, so a copy makes its own voice. Sharing one
// would let either source stop or destroy the other's playback.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip_(o.clip_),
      volume_(o.volume_),
      pitch_(o.pitch_),
      loop_(o.loop_),
      playOnCreate_(o.playOnCreate_) {}

// A new voice gets all the stored settings here, because setters called earlier had no device to
// tell. A set voice_ also means system_ is set, which the other methods rely on without checking.
AudioBackend* AudioSource::device() {
  if (voice_ == AudioBackend::kNoVoice) {
    system_ = world().system<AudioSystem>();
    if (!system_) return nullptr;
    AudioBackend& b = system_->backend();
    voice_ = b.createVoice();
    b.setGain(voice_, volume_);
    b.setPitch(voice_, pitch_);
    b.setLooping(voice_, loop_);
  }
  return &system_->backend();
}

void AudioSource::setClip(AudioClipRef clip) {
  // Setting the same clip again leaves its playback undisturbed.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  if (voice_ != AudioBackend::kNoVoice) system_->backend().stopMain(voice_);
}

void AudioSource::setVolume(float volume) {
  // NaN has to be turned away first, as std::clamp would let it through.
  if (std::isnan(volume)) return;
  volume_ = std::clamp(volume, 0.f, 1.f);
  if (voice_ != AudioBackend::kNoVoice) system_->backend().setGain(voice_, volume_);
}

void AudioSource::setPitch(float pitch) {
  if (std::isnan(pitch)) return;
  pitch_ = std::clamp(pitch, 0.f, 3.f);
  if (voice_ != AudioBackend::kNoVoice) system_->backend().setPitch(voice_, pitch_);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (voice_ != AudioBackend::kNoVoice) system_->backend().setLooping(voice_, loop_);
}

bool AudioSource::canPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::warning(std::string("the sound source on '") + name() + "' is switched off and cannot " + what);
  return false;
}

void AudioSource::play() {
  if (!canPlay("play")) return;
  if (!clip_) {
    Log::warning("the sound source on '" + name() + "' has no clip to play");
    return;
  }
  if (AudioBackend* b = device()) b->play(voice_, clip_);
}

void AudioSource::stop() {
  if (voice_ != AudioBackend::kNoVoice) system_->backend().stop(voice_);
}

void AudioSource::playOneShot(const AudioClipRef& clip, float volumeScale) {
  if (!canPlay("play a one shot")) return;
  if (!clip) {
    Log::warning("the sound source on '" + name() + "' was asked for a one shot without a clip");
    return;
  }
  // A negative or NaN scale becomes 0; one above 1 is passed on as it is.
  if (AudioBackend* b = device()) b->playOneShot(voice_, clip, std::max(0.f, volumeScale));
}

bool AudioSource::isPlaying() const {
  return voice_ != AudioBackend::kNoVoice && system_->backend().isPlaying(voice_);
}

VoiceState AudioSource::deviceState() const {
  return voice_ != AudioBackend::kNoVoice ? system_->backend().state(voice_) : VoiceState{};
}

void AudioSource::onEnable() {
  // Testing the clip here spares a source without one the warning from play().
  if (playOnCreate_ && clip_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
  if (voice_ == AudioBackend::kNoVoice) return;
  system_->backend().destroyVoice(voice_);
  // Forgetting the voice keeps later calls from using a destroyed one.
  voice_ = AudioBackend::kNoVoice;
}

}  // namespace rh
