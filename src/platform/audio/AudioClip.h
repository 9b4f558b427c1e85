#pragma once
// A sound ready to play: shared, read-only sample data. Sources and the
// named-clip manager hold clips by AudioClipRef; a sound device uploads a clip
// once, on its first playback, and frees the upload when the last holder lets
// go of the clip. A named clip kept on disk holds no samples of its own until
// asked for them, and lets go of them once a device holds them; a long one
// (music) is read from its file a piece at a time as it plays.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/assets/AudioClipData.h"
#include "platform/audio/ClipReader.h"

namespace rh {

class AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  // Null (and a warning naming the clip) for data a device cannot play: no
  // frames, a channel count other than 1 or 2, or a sample rate out of range.
  static AudioClipRef create(AudioClipData data);
  static AudioClipRef create(std::shared_ptr<const AudioClipData> data);
  // A sound the game registered by name (SoundClipRegistry), one clip
  // per name for the whole run; null (and a warning) for an unknown name.
  // The sound is read from the disk cache (ClipCache::defaultFolder()) or
  // made from its recipe and stored there: at once in the background while
  // clips are made ahead, else once it is prepared or its data is needed.
  static AudioClipRef named(std::string_view name);
  // While on (a run with speakers turns it on), every named clip is made on a
  // thread in the background, in the order they were first asked for; while
  // off (a silent run), a clip is made only once something plays it.
  static void setMakeAhead(bool on);
  // Where named clips are kept between runs; empty keeps none. Set it before the first ask.
  static void setCacheFolder(std::string folder);

  struct Making;
  // What a clip is, known once it is ready; stays when its samples go.
  struct Shape {
    int channels = 1;
    int sampleRate = 0;
    size_t frames = 0;
    bool streamed = false;
  };
  explicit AudioClip(std::shared_ptr<const AudioClipData> data);
  AudioClip(std::string name, std::shared_ptr<Making> making);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  // Waits for a clip still being made; a named clip nobody began yet is made on the calling thread.
  // The samples of a clip kept on disk are read from it when asked for and stay until letGoOfSamples().
  const AudioClipData& data() const;
  int channels() const { return shape().channels; }
  int sampleRate() const { return shape().sampleRate; }
  size_t frameCount() const { return shape().frames; }
  float lengthSeconds() const {
    const Shape& s = shape();
    return s.sampleRate > 0 ? static_cast<float>(s.frames) / static_cast<float>(s.sampleRate) : 0.f;
  }
  // A sound device has its own copy: a named clip kept on disk frees its
  // samples (a music track is megabytes). Any other clip keeps them. A
  // reference data() gave out before is not to be used after this.
  void letGoOfSamples() const;
  // A named clip kept on disk that runs this long or longer is streamed.
  static constexpr float kStreamedSeconds = 10.f;
  // Played a piece at a time (readFrames) rather than held whole by a device.
  bool streamed() const { return shape().streamed; }
  // Up to `count` frames from frame `first` on, interleaved, into `out`; how
  // many there were (fewer at the end). Read from the disk for a streamed clip.
  size_t readFrames(size_t first, size_t count, int16_t* out) const;
  // False while a named clip is still to be made; data() would wait for it.
  bool isReady() const;
  // Makes a named clip soon, before the ones only made ahead, without waiting for it.
  void prepare() const;

 private:
  // Waits for the clip as data() does.
  const Shape& shape() const;
  void waitReady() const;

  std::string name_;
  std::shared_ptr<Making> making_;
  mutable std::mutex samplesMutex_;                 // guards data_ once the clip is ready
  mutable std::shared_ptr<const AudioClipData> data_;
  mutable Shape shape_;
  mutable bool onDisk_ = false;                     // the samples can be read back from the clip cache
  mutable std::shared_ptr<const ClipReader> reader_;  // the open file of a streamed clip
  mutable std::once_flag ready_;
};

}  // namespace rh
