#pragma once
// A sound ready to play: shared, read-only sample data. Sources and the
// named-clip manager hold clips by AudioClipRef; a sound device uploads a clip
// once, on its first playback, and frees the upload when the last holder lets
// go of the clip.
#include <memory>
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
  // A sound of the game's synthesized library (AudioClipLibrary), one clip
  // per name for the whole run; null (and a warning) for an unknown name.
  static AudioClipRef named(std::string_view name);

  const std::string& name() const { return data_->name; }
  const AudioClipData& data() const { return *data_; }
  int channels() const { return data_->channels; }
  int sampleRate() const { return data_->sampleRate; }
  size_t frameCount() const { return data_->frameCount(); }
  float lengthSeconds() const { return data_->lengthSeconds(); }

  explicit AudioClip(std::shared_ptr<const AudioClipData> data) : data_(std::move(data)) {}

 private:
  std::shared_ptr<const AudioClipData> data_;
};

}  // namespace rh
