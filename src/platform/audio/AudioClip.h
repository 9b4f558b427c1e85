#pragma once
// A sound ready to play: shared, read-only sample data. Sources and the
// named-clip manager hold clips by AudioClipRef; a sound device uploads a clip
// once, on its first playback, and frees the upload when the last holder lets
// go of the clip.
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/assets/AudioClipData.h"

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
  // The sound is made in the background from the first ask, so a scene can
  // name its music at once and have it ready by the time it plays.
  static AudioClipRef named(std::string_view name);

  using Pending = std::shared_future<std::shared_ptr<const AudioClipData>>;
  explicit AudioClip(std::shared_ptr<const AudioClipData> data);
  AudioClip(std::string name, Pending pending);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  // Waits for a clip still being made.
  const AudioClipData& data() const;
  int channels() const { return data().channels; }
  int sampleRate() const { return data().sampleRate; }
  size_t frameCount() const { return data().frameCount(); }
  float lengthSeconds() const { return data().lengthSeconds(); }
  // False while a named clip is still being made; data() would wait for it.
  bool isReady() const;

 private:
  std::string name_;
  mutable Pending pending_;
  mutable std::shared_ptr<const AudioClipData> data_;
  mutable std::once_flag ready_;
};

}  // namespace rh
