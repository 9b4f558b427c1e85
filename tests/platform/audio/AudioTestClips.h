#pragma once
// Small generated clips for the sound tests: pure tones of a known length.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace audio_test {

inline rh::AudioClipRef tone(const std::string& name, float hz, float seconds, float amplitude = 0.5f) {
  rh::AudioClipData d;
  d.name = name;
  const auto frames = static_cast<size_t>(seconds * static_cast<float>(d.sampleRate));
  std::vector<float> samples(frames);
  for (size_t i = 0; i < frames; ++i)
    samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / d.sampleRate));
  d.setSamples(samples);
  return rh::AudioClip::create(std::move(d));
}

}  // namespace audio_test
