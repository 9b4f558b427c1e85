#include "platform/audio/AudioClip.h"

#include <atomic>
#include <chrono>
#include <map>

#include "platform/assets/AssetRegistry.h"
#include "platform/engine/Log.h"

namespace rh {
namespace {

// Why a device could not play the data, or empty when it can.
std::string unplayable(const AudioClipData& d) {
  const std::string label = "sound clip '" + d.name + "'";
  if (d.channels != 1 && d.channels != 2)
    return label + " has " + std::to_string(d.channels) + " channels; only mono and stereo play";
  if (d.sampleRate < 8000 || d.sampleRate > 192000)
    return label + " has the sample rate " + std::to_string(d.sampleRate) + " Hz, outside 8000-192000";
  if (d.frameCount() == 0 || d.pcm.size() % static_cast<size_t>(d.channels) != 0)
    return label + " has no whole frames of sound";
  return {};
}

}  // namespace

AudioClip::AudioClip(std::shared_ptr<const AudioClipData> data) : name_(data->name), data_(std::move(data)) {}

AudioClip::AudioClip(std::string name, Pending pending) : name_(std::move(name)), pending_(std::move(pending)) {}

const AudioClipData& AudioClip::data() const {
  std::call_once(ready_, [this] {
    if (!pending_.valid()) return;
    data_ = pending_.get();
    pending_ = {};
    const std::string why = data_ ? unplayable(*data_) : "sound clip '" + name_ + "' could not be made";
    if (why.empty()) return;
    // A clip that is already handed out cannot turn null: it plays a moment of silence.
    Log::warning(why + "; it plays silence");
    auto silence = std::make_shared<AudioClipData>();
    silence->name = name_;
    silence->pcm.assign(1, 0);
    data_ = std::move(silence);
  });
  return *data_;
}

bool AudioClip::isReady() const {
  if (data_) return true;
  return !pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

AudioClipRef AudioClip::create(AudioClipData data) {
  return create(std::make_shared<const AudioClipData>(std::move(data)));
}

AudioClipRef AudioClip::create(std::shared_ptr<const AudioClipData> data) {
  if (!data) return nullptr;
  if (const std::string why = unplayable(*data); !why.empty()) {
    Log::warning(why);
    return nullptr;
  }
  return std::make_shared<const AudioClip>(std::move(data));
}

AudioClipRef AudioClip::named(std::string_view name) {
  // Order matters at exit, where these go in reverse: first the guard turns
  // away the sounds not yet begun, then the clips wait for the one being made,
  // which writes into the registry, which goes last.
  static SoundClipRegistry& library = SoundClipRegistry::shared();
  static std::mutex making;
  static std::mutex mutex;
  static std::map<std::string, AudioClipRef, std::less<>> clips;
  static std::atomic<bool> closing{false};  // trivially destroyed: readable to the very end
  static struct Closing {
    ~Closing() { closing = true; }
  } closingGuard;

  std::lock_guard lock(mutex);
  if (auto it = clips.find(name); it != clips.end()) return it->second;
  if (!library.has(name)) {
    Log::warning("no sound clip named '" + std::string(name) + "'");
    return nullptr;
  }
  std::string key(name);
  Pending pending = std::async(std::launch::async, [key]() -> std::shared_ptr<const AudioClipData> {
                      std::lock_guard one(making);
                      if (closing) return nullptr;
                      return library.get(key);
                    }).share();
  auto clip = std::make_shared<const AudioClip>(key, std::move(pending));
  clips.emplace(std::move(key), clip);
  return clip;
}

}  // namespace rh
