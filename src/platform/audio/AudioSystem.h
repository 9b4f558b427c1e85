#pragma once
// The sound engine module: owns the sound device and the listener volume that
// scales everything heard. Sources find it through the world.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/System.h"

namespace rh {

class AudioSystem final : public System {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  const char* systemName() const override { return "audio"; }
  // "openal", "openal-loopback" (mixing to nowhere) or "headless".
  const char* deviceName() const { return backend_->name(); }
  bool isSilent() const { return backend_->silent(); }

  // 0 mutes every source, 1 is full volume; clamped to 0..1.
  void setListenerVolume(float volume);
  float listenerVolume() const { return listenerVolume_; }
  // The listener volume as the device reports it.
  float deviceListenerVolume() const { return backend_->listenerGain(); }

  // Only for a device that renders on request (createLoopbackAudioSystem): the
  // next `frames` frames of the mix, stereo interleaved. Empty otherwise.
  std::vector<float> render(size_t frames) { return backend_->render(frames); }
  int outputSampleRate() const { return backend_->outputSampleRate(); }

  AudioBackend& backend() { return *backend_; }
  void onFrameBegin(World& world) override;

 private:
  std::unique_ptr<AudioBackend> backend_;
  float listenerVolume_ = 1.f;
};

// The game's sound: with `headless`, the silent backend that still keeps every
// source's state. Otherwise the named OpenAL device (empty: the default); when
// there is none, one warning line and the game runs silently on a device that
// mixes to nowhere.
std::unique_ptr<AudioSystem> createAudioSystem(bool headless, const std::string& deviceName = {});

// A device whose mix is read with AudioSystem::render and moves on only then:
// for measuring what the game plays. Null (and a warning) when OpenAL cannot
// provide one.
std::unique_ptr<AudioSystem> createLoopbackAudioSystem(int sampleRate = 44100);

}  // namespace rh
