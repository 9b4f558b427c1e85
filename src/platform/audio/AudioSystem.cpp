/*
 * Wraps one sound backend, chosen when the system is made, and hands it the listener volume and
 * the frame time. The factories pick the backend: the game's own falls back step by step and still
 * returns a system, while the loopback one returns null on failure.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace rh {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  // The device starts out with the stored volume, so both agree before the first
  // setListenerVolume().
  backend_->setListenerGain(listenerVolume_);
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setListenerVolume(float volume) {
  if (std::isnan(volume)) return;
  listenerVolume_ = std::clamp(volume, 0.f, 1.f);
  backend_->setListenerGain(listenerVolume_);
}

// Unscaled time keeps playback independent of any scaling of game time.
void AudioSystem::onFrameBegin(World& world) { backend_->update(world.time().unscaledDeltaTime); }

std::unique_ptr<AudioSystem> createAudioSystem(bool headless, const std::string& deviceName) {
  if (headless) return std::make_unique<AudioSystem>(std::make_unique<HeadlessAudioBackend>());
  std::string why;
  if (auto device = openOpenAlDevice(deviceName, &why)) return std::make_unique<AudioSystem>(std::move(device));
  std::string loopbackWhy;
  // The warning gives only the reason the real device failed. If the silent OpenAL device cannot
  // be opened either, the headless backend takes over without a second line.
  auto silent = openOpenAlLoopback(44100, true, &loopbackWhy);
  Log::warning("sound is off: " + why + "; the game runs silently");
  if (silent) return std::make_unique<AudioSystem>(std::move(silent));
  return std::make_unique<AudioSystem>(std::make_unique<HeadlessAudioBackend>());
}

std::unique_ptr<AudioSystem> createLoopbackAudioSystem(int sampleRate) {
  std::string why;
  auto device = openOpenAlLoopback(sampleRate, false, &why);
  if (!device) {
    Log::warning("no loopback sound device: " + why);
    return nullptr;
  }
  return std::make_unique<AudioSystem>(std::move(device));
}

}  // namespace rh
