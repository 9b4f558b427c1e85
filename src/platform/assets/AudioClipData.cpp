#include "platform/assets/AudioClipData.h"

#include <algorithm>
#include <cmath>

namespace rh {

std::vector<int16_t> AudioClipData::toPcm16() const {
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const float s = std::clamp(samples[i], -1.f, 1.f);
    out[i] = static_cast<int16_t>(std::lround(s * 32767.f));
  }
  return out;
}

float AudioClipData::peak() const {
  float p = 0.f;
  for (float s : samples) p = std::max(p, std::fabs(s));
  return p;
}

AudioClipData AudioClipData::fromPcm16(std::string name, int sampleRate, int channels,
                                       const std::vector<int16_t>& pcm) {
  AudioClipData clip;
  clip.name = std::move(name);
  clip.sampleRate = sampleRate;
  clip.channels = channels;
  clip.samples.resize(pcm.size());
  for (size_t i = 0; i < pcm.size(); ++i) clip.samples[i] = static_cast<float>(pcm[i]) / 32767.f;
  return clip;
}

}  // namespace rh
