#pragma once
// A decoded sound ready for a sound device: interleaved 16-bit samples, what
// the device is handed (half the memory of floats for the same sound, and the
// game keeps every clip it made).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rh {

struct AudioClipData {
  static constexpr int kSampleRate = 44100;

  std::string name;
  int sampleRate = kSampleRate;
  int channels = 1;           // 1 = mono, 2 = stereo (left, right interleaved)
  std::vector<int16_t> pcm;   // full scale is [-32767, 32767]
  bool loopable = false;      // made to repeat seamlessly: the last frame leads into the first

  size_t frameCount() const { return channels > 0 ? pcm.size() / static_cast<size_t>(channels) : 0; }
  float lengthSeconds() const {
    return sampleRate > 0 ? static_cast<float>(frameCount()) / static_cast<float>(sampleRate) : 0.f;
  }
  // One sample, full scale [-1, 1].
  float sample(size_t frame, int channel = 0) const {
    return static_cast<float>(pcm[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel)]) / 32767.f;
  }
  // Float samples in [-1, 1], clamped to full scale and rounded to 16 bits.
  void setSamples(const std::vector<float>& samples);
  // The loudest absolute sample, full scale 1.
  float peak() const;

  static AudioClipData fromPcm16(std::string name, int sampleRate, int channels, std::vector<int16_t> pcm);
};

}  // namespace rh
