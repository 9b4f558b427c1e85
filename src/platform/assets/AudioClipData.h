#pragma once
// A decoded sound ready for a sound device: interleaved float samples.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rh {

struct AudioClipData {
  static constexpr int kSampleRate = 44100;

  std::string name;
  int sampleRate = kSampleRate;
  int channels = 1;            // 1 = mono, 2 = stereo (left, right interleaved)
  std::vector<float> samples;  // full scale is [-1, 1]
  bool loopable = false;       // made to repeat seamlessly: the last frame leads into the first

  size_t frameCount() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  float lengthSeconds() const {
    return sampleRate > 0 ? static_cast<float>(frameCount()) / static_cast<float>(sampleRate) : 0.f;
  }
  float sample(size_t frame, int channel = 0) const { return samples[frame * channels + channel]; }
  // 16-bit PCM of the same samples, clamped to full scale and rounded.
  std::vector<int16_t> toPcm16() const;
  // The loudest absolute sample.
  float peak() const;

  static AudioClipData fromPcm16(std::string name, int sampleRate, int channels, const std::vector<int16_t>& pcm);
};

}  // namespace rh
