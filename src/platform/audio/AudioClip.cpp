#include "platform/audio/AudioClip.h"

#include <map>
#include <mutex>

#include "platform/assets/AudioClipLibrary.h"
#include "platform/engine/Log.h"

namespace rh {

AudioClipRef AudioClip::create(AudioClipData data) {
  return create(std::make_shared<const AudioClipData>(std::move(data)));
}

AudioClipRef AudioClip::create(std::shared_ptr<const AudioClipData> data) {
  if (!data) return nullptr;
  const std::string label = "sound clip '" + data->name + "'";
  if (data->channels != 1 && data->channels != 2) {
    Log::warning(label + " has " + std::to_string(data->channels) + " channels; only mono and stereo play");
    return nullptr;
  }
  if (data->sampleRate < 8000 || data->sampleRate > 192000) {
    Log::warning(label + " has the sample rate " + std::to_string(data->sampleRate) + " Hz, outside 8000-192000");
    return nullptr;
  }
  if (data->frameCount() == 0 || data->samples.size() % static_cast<size_t>(data->channels) != 0) {
    Log::warning(label + " has no whole frames of sound");
    return nullptr;
  }
  return std::make_shared<const AudioClip>(std::move(data));
}

AudioClipRef AudioClip::named(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, AudioClipRef, std::less<>> clips;
  std::lock_guard lock(mutex);
  if (auto it = clips.find(name); it != clips.end()) return it->second;
  AudioClipRef clip = create(AudioClipLibrary::shared().get(name));
  if (clip) clips.emplace(std::string(name), clip);
  return clip;
}

}  // namespace rh
