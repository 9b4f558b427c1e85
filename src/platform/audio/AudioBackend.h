#pragma once
// What a sound device does for the audio system. A voice is the device side of
// one AudioSource: its main playback plus any one-shot playbacks mixed over it.
// Sources keep their own settings and push every change here at once, so a
// device always holds what the game last asked for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rh {

// A voice as the device reports it (read back from the device, not from the
// source), for tests and the trace.
struct VoiceState {
  bool playing = false;     // the main playback or a one shot is sounding
  bool mainPlaying = false;
  std::string clip;         // clip of the main playback; empty when none was played
  float position = 0;       // seconds into that clip
  float gain = 0;
  float pitch = 0;
  bool looping = false;
  size_t oneShots = 0;      // one-shot playbacks still sounding
  float oneShotGain = 0;    // gain of the newest of them
};

class AudioBackend {
 public:
  using Voice = uint32_t;
  static constexpr Voice kNoVoice = 0;

  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // True when nothing reaches a speaker (headless, or a device that renders to nowhere).
  virtual bool silent() const = 0;

  virtual Voice createVoice() = 0;
  virtual void destroyVoice(Voice voice) = 0;
  virtual void setGain(Voice voice, float gain) = 0;
  virtual void setPitch(Voice voice, float pitch) = 0;
  virtual void setLooping(Voice voice, bool looping) = 0;
  // Starts the clip from its beginning, replacing the voice's main playback.
  virtual void play(Voice voice, const AudioClipRef& clip) = 0;
  // Ends the main playback and every one shot of the voice.
  virtual void stop(Voice voice) = 0;
  virtual void stopMain(Voice voice) = 0;
  // An extra, non-looping playback at the voice's gain times `gainScale`.
  virtual void playOneShot(Voice voice, const AudioClipRef& clip, float gainScale) = 0;
  virtual bool isPlaying(Voice voice) const = 0;
  virtual VoiceState state(Voice voice) const = 0;

  virtual void setListenerGain(float gain) = 0;
  virtual float listenerGain() const = 0;

  // Once a frame with the unscaled frame time: frees finished one shots and
  // moves time on for devices that keep no clock of their own.
  virtual void update(double seconds) = 0;

  // Devices that render on request: the next `frames` frames of the mix,
  // stereo interleaved, full scale [-1, 1]. Empty for the others.
  virtual std::vector<float> render(size_t /*frames*/) { return {}; }
  virtual int outputSampleRate() const { return 0; }
};

}  // namespace rh
