#pragma once
// The mixing bus of a synthesized clip. A looped buffer is circular: sound
// mixed past its end comes round to its start, and filters run over it twice
// so their state at the end carries over into the start. Both keep the seam of
// a loop inaudible.
#include <string>
#include <vector>

#include "platform/assets/AudioClipData.h"

namespace rh {

class SoundBuffer {
 public:
  SoundBuffer(double seconds, int channels, bool looped);

  size_t frames() const { return frames_; }
  int channels() const { return channels_; }
  bool looped() const { return looped_; }
  double seconds() const;

  float& at(size_t frame, int channel) { return data_[frame * channels_ + channel]; }
  float at(size_t frame, int channel) const { return data_[frame * channels_ + channel]; }
  // Adds v at a frame that may lie outside the buffer: wrapped when looped, else dropped.
  void add(long frame, int channel, float v);
  // Mixes a mono signal in from `startSeconds`. pan -1 is left, +1 right (stereo only;
  // equal-power law, so a centred sound keeps its loudness).
  void mix(const std::vector<float>& mono, double startSeconds, float gain, float pan = 0.f);
  void mix(const SoundBuffer& other, double startSeconds, float gain);

  // Runs a stateful per-sample process over each channel, replacing the samples.
  // `makeProcess()` returns a fresh callable float(float) for each channel.
  template <class MakeProcess>
  void process(MakeProcess&& makeProcess) {
    for (int c = 0; c < channels_; ++c) {
      auto fx = makeProcess();
      if (looped_)
        for (size_t i = 0; i < frames_; ++i) (void)fx(at(i, c));
      for (size_t i = 0; i < frames_; ++i) at(i, c) = fx(at(i, c));
    }
  }

  void scale(float gain);
  float peak() const;
  float rms() const;
  // Scales so the loudest sample is `target`.
  void normalize(float target);
  // Scales so the root-mean-square level is `target`.
  void normalizeRms(float target);
  // Gentle saturation above `threshold`, keeping the output below 1.
  void softLimit(float threshold);
  // Removes any DC offset (a gentle high pass at 20 Hz), seam-safe on loops.
  void removeDc();
  // Brings the peaks down towards the body of the sound: normalizes, limits
  // softly above `threshold` and normalizes again to `peak`.
  void compress(float threshold, float peak);
  // Fades a one-shot sound out over its last `seconds` (and in over `inSeconds`).
  void fadeEdges(float inSeconds, float outSeconds);

  AudioClipData toClip(std::string name) const;
  std::vector<float>& samples() { return data_; }
  const std::vector<float>& samples() const { return data_; }

 private:
  size_t frames_;
  int channels_;
  bool looped_;
  std::vector<float> data_;
};

}  // namespace rh
