/*
 * Holds the interleaved samples a sound is built in and the level tools that finish it. Both mixes
 * go through `add`, which decides what happens past the ends: a looped buffer wraps, others drop
 * the sample. Peak and loudness are measured over all channels together, so scaling keeps the
 * stereo balance.
 */
#include "content/sound/SoundBuffer.h"

#include <algorithm>
#include <cmath>

#include "content/sound/Biquad.h"
#include "content/sound/SynthMath.h"

namespace rh {

// At least one frame, so the wrap in `add` never takes a remainder by zero.
SoundBuffer::SoundBuffer(double seconds, int channels, bool looped)
    : frames_(std::max<size_t>(1, synth::framesFor(seconds))),
      channels_(std::clamp(channels, 1, 2)),
      looped_(looped),
      data_(frames_ * channels_, 0.f) {}

double SoundBuffer::seconds() const { return static_cast<double>(frames_) / synth::kRate; }

void SoundBuffer::add(long frame, int channel, float v) {
  const long n = static_cast<long>(frames_);
  if (frame < 0 || frame >= n) {
    if (!looped_) return;
    // The remainder keeps the sign of `frame`, hence the correction below: with 100 frames, 105
    // becomes 5 and -3 becomes 97.
    frame %= n;
    if (frame < 0) frame += n;
  }
  data_[static_cast<size_t>(frame) * channels_ + channel] += v;
}

void SoundBuffer::mix(const std::vector<float>& mono, double startSeconds, float gain, float pan) {
  const long start = std::lround(startSeconds * synth::kRate);
  if (channels_ == 1) {
    for (size_t i = 0; i < mono.size(); ++i) add(start + static_cast<long>(i), 0, mono[i] * gain);
    return;
  }
  // Equal-power pan from -1 (left) to 1 (right). The factor of root 2 lets the centre pass `gain`
  // unchanged to both sides, while a hard pan gives one side 1.41 times it.
  const float angle = (std::clamp(pan, -1.f, 1.f) + 1.f) * synth::kPi / 4.f;
  const float gl = std::cos(angle) * gain * 1.41421356f;
  const float gr = std::sin(angle) * gain * 1.41421356f;
  for (size_t i = 0; i < mono.size(); ++i) {
    add(start + static_cast<long>(i), 0, mono[i] * gl);
    add(start + static_cast<long>(i), 1, mono[i] * gr);
  }
}

void SoundBuffer::mix(const SoundBuffer& other, double startSeconds, float gain) {
  const long start = std::lround(startSeconds * synth::kRate);
  for (size_t i = 0; i < other.frames(); ++i)
    for (int c = 0; c < channels_; ++c)
      add(start + static_cast<long>(i), c, other.at(i, std::min(c, other.channels() - 1)) * gain);
}

void SoundBuffer::scale(float gain) {
  for (float& s : data_) s *= gain;
}

float SoundBuffer::peak() const {
  float p = 0.f;
  for (float s : data_) p = std::max(p, std::fabs(s));
  return p;
}

float SoundBuffer::rms() const {
  double sum = 0;
  for (float s : data_) sum += static_cast<double>(s) * s;
  return data_.empty() ? 0.f : static_cast<float>(std::sqrt(sum / static_cast<double>(data_.size())));
}

void SoundBuffer::normalizeRms(float target) {
  const float r = rms();
  // Leaves a nearly silent buffer alone instead of dividing by almost zero.
  if (r > 1e-9f) scale(target / r);
}

void SoundBuffer::normalize(float target) {
  const float p = peak();
  if (p > 1e-9f) scale(target / p);
}

void SoundBuffer::softLimit(float threshold) {
  // The threshold must be below 1 or the knee vanishes. Above it tanh bends the peaks: with 0.75,
  // a sample of 1 becomes 0.94, and none ends up beyond 1.
  const float knee = 1.f - threshold;
  for (float& s : data_) {
    const float a = std::fabs(s);
    if (a <= threshold) continue;
    const float over = (a - threshold) / knee;
    s = std::copysign(threshold + knee * std::tanh(over), s);
  }
}

void SoundBuffer::removeDc() {
  process([] { return [hp = Biquad::highPass(20.f, 0.7071f)](float x) mutable { return hp.process(x); }; });
}

void SoundBuffer::compress(float threshold, float target) {
  // Bringing the peak to 1 first makes the threshold a share of the loudest sample, however loud
  // the mix was.
  normalize(1.f);
  softLimit(threshold);
  normalize(target);
}

void SoundBuffer::fadeEdges(float inSeconds, float outSeconds) {
  const size_t in = std::min(frames_, synth::framesFor(inSeconds));
  const size_t out = std::min(frames_, synth::framesFor(outSeconds));
  for (size_t i = 0; i < in; ++i)
    for (int c = 0; c < channels_; ++c) at(i, c) *= static_cast<float>(i) / static_cast<float>(in);
  for (size_t i = 0; i < out; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(out);
    // The gain is squared and counted back from the last frame: the final frame becomes 0, and
    // halfway through the fade the gain is a quarter.
    for (int c = 0; c < channels_; ++c) at(frames_ - 1 - i, c) *= g * g;
  }
}

AudioClipData SoundBuffer::toClip(std::string name) const {
  AudioClipData clip;
  clip.name = std::move(name);
  clip.channels = channels_;
  clip.setSamples(data_);
  clip.loopable = looped_;
  return clip;
}

}  // namespace rh
