/*
 * Converts float samples to 16 bits, measures the peak and wraps ready-made samples in a clip.
 */
#include "platform/assets/AudioClipData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rh {

void AudioClipData::setSamples(const std::vector<float>& samples) {
  pcm.resize(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const float s = std::clamp(samples[i], -1.f, 1.f);
    // Scaling by 32767 keeps both signs even: -1 becomes -32767, and 0.5 rounds to 16384.
    pcm[i] = static_cast<int16_t>(std::lround(s * 32767.f));
  }
}

float AudioClipData::peak() const {
  int p = 0;
  for (int16_t s : pcm) p = std::max(p, std::abs(static_cast<int>(s)));
  // A sample of -32768 has magnitude 32768; the cap makes its peak exactly 1.
  return static_cast<float>(std::min(p, 32767)) / 32767.f;
}

AudioClipData AudioClipData::fromPcm16(std::string name, int sampleRate, int channels, std::vector<int16_t> pcm) {
  AudioClipData clip;
  clip.name = std::move(name);
  clip.sampleRate = sampleRate;
  clip.channels = channels;
  clip.pcm = std::move(pcm);
  return clip;
}

}  // namespace rh
