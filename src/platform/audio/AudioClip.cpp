#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <thread>

#include "platform/assets/AssetRegistry.h"
#include "platform/audio/ClipCache.h"
#include "platform/engine/Log.h"

namespace rh {

// One named clip's making, shared by the clip and the thread making it.
struct AudioClip::Making {
  std::string name;
  SoundClipRegistry::Recipe recipe;
  std::string version;  // empty: the recipe's sound is not kept between runs
  std::string cacheFolder;

  enum class Stage { Waiting, Queued, Busy, Done };
  std::mutex mutex;
  std::condition_variable done;
  Stage stage = Stage::Waiting;
  std::shared_ptr<const AudioClipData> data;  // none once on disk, unless the one waiting for it wants it
  std::shared_ptr<const ClipReader> reader;   // a streamed clip's open file
  Shape shape;
  std::string problem;  // what went wrong keeping it on disk, for the log of whoever reads it
  bool onDisk = false;  // read from the disk cache or stored there whole
};

namespace {

// Why a device could not play the data, or empty when it can.
std::string unplayable(const std::string& name, int channels, int sampleRate, size_t frames) {
  const std::string label = "sound clip '" + name + "'";
  if (channels != 1 && channels != 2)
    return label + " has " + std::to_string(channels) + " channels; only mono and stereo play";
  if (sampleRate < 8000 || sampleRate > 192000)
    return label + " has the sample rate " + std::to_string(sampleRate) + " Hz, outside 8000-192000";
  if (frames == 0) return label + " has no whole frames of sound";
  return {};
}

std::string unplayable(const AudioClipData& d) {
  if (d.channels > 0 && d.pcm.size() % static_cast<size_t>(d.channels) != 0)
    return "sound clip '" + d.name + "' has no whole frames of sound";
  return unplayable(d.name, d.channels, d.sampleRate, d.frameCount());
}

// Reads the clip from the disk cache or makes it from its recipe and stores
// it there. Touches nothing but the job, so it may run on after main returned.
// Once the sound is on disk the job keeps its samples only with `keep` (the
// one waiting for it is about to play it), and never those of a streamed clip.
void make(AudioClip::Making& job, bool keep) {
  const ClipCache cache(job.version.empty() ? std::string() : job.cacheFolder);
  std::shared_ptr<const ClipReader> reader = cache.open(job.name, job.version);
  std::shared_ptr<const AudioClipData> data;
  std::string problem;
  bool onDisk = reader != nullptr;
  if (!reader) {
    auto made = std::make_shared<AudioClipData>(job.recipe());
    if (!cache.folder().empty() && unplayable(*made).empty()) {
      if (std::string why = cache.store(*made, job.version); !why.empty())
        problem = "sound clip '" + job.name + "' is not kept for the next start: " + why;
      else
        onDisk = true;
    }
    data = std::move(made);
  }
  AudioClip::Shape shape;
  if (reader)
    shape = {reader->shape().channels, reader->shape().sampleRate, reader->shape().frames, false};
  else
    shape = {data->channels, data->sampleRate, data->frameCount(), false};
  shape.streamed = onDisk && static_cast<float>(shape.frames) >=
                                 AudioClip::kStreamedSeconds * static_cast<float>(std::max(shape.sampleRate, 1));
  if (shape.streamed && !reader) reader = cache.open(job.name, job.version);  // the file just stored
  if (shape.streamed && !reader) shape.streamed = false;                      // then it stays in memory
  if (shape.streamed || (onDisk && !keep)) {
    data.reset();
  } else if (!data) {
    auto read = std::make_shared<AudioClipData>();
    if (reader->readAll(*read)) {
      read->name = job.name;
      data = std::move(read);
    }
  }
  if (!shape.streamed) reader.reset();
  std::lock_guard lock(job.mutex);
  job.data = std::move(data);
  job.reader = std::move(reader);
  job.shape = shape;
  job.problem = std::move(problem);
  job.onDisk = onDisk;
  job.stage = AudioClip::Making::Stage::Done;
  job.done.notify_all();
}

// Makes the clips asked for ahead, one at a time, on a thread of its own.
// Never destroyed and its thread never joined: leaving the game does not wait
// for a sound nobody will hear. The thread touches only this and its jobs.
class ClipMaker {
 public:
  static ClipMaker& instance() {
    static ClipMaker* maker = new ClipMaker;
    return *maker;
  }

  // `soon`: before everything only made ahead.
  void queue(const std::shared_ptr<AudioClip::Making>& job, bool soon) {
    {
      std::lock_guard jobLock(job->mutex);
      if (job->stage == AudioClip::Making::Stage::Waiting) {
        job->stage = AudioClip::Making::Stage::Queued;
      } else if (job->stage != AudioClip::Making::Stage::Queued || !soon) {
        return;
      }
    }
    std::lock_guard lock(mutex_);
    if (soon) {
      std::erase(jobs_, job);
      jobs_.push_front(job);
    } else {
      jobs_.push_back(job);
    }
    if (!started_) {
      started_ = true;
      std::thread([this] { run(); }).detach();
    }
    wake_.notify_one();
  }

 private:
  void run() {
    for (;;) {
      std::shared_ptr<AudioClip::Making> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return !jobs_.empty(); });
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      {
        std::lock_guard jobLock(job->mutex);
        // Someone who could not wait made it already, or is making it.
        if (job->stage != AudioClip::Making::Stage::Queued) continue;
        job->stage = AudioClip::Making::Stage::Busy;
      }
      make(*job, false);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<AudioClip::Making>> jobs_;
  bool started_ = false;
};

// The named clips of the run. Never destroyed either: a clip may be asked for
// from a static destructor, and the maker's jobs outlive everything.
struct NamedClips {
  std::mutex mutex;
  std::map<std::string, AudioClipRef, std::less<>> clips;
  std::vector<std::shared_ptr<AudioClip::Making>> waiting;  // not yet asked to be made
  bool makeAhead = false;
  bool folderSet = false;
  std::string cacheFolder;

  static NamedClips& instance() {
    static NamedClips* named = new NamedClips;
    return *named;
  }
};

}  // namespace

AudioClip::AudioClip(std::shared_ptr<const AudioClipData> data) : name_(data->name), data_(std::move(data)) {
  shape_ = {data_->channels, data_->sampleRate, data_->frameCount(), false};
}

AudioClip::AudioClip(std::string name, std::shared_ptr<Making> making)
    : name_(std::move(name)), making_(std::move(making)) {}

const AudioClip::Shape& AudioClip::shape() const {
  waitReady();
  return shape_;
}

void AudioClip::waitReady() const {
  std::call_once(ready_, [this] {
    if (!making_) return;
    std::unique_lock lock(making_->mutex);
    if (making_->stage == Making::Stage::Waiting || making_->stage == Making::Stage::Queued) {
      // Needed now: made here rather than after whatever the maker is busy with.
      making_->stage = Making::Stage::Busy;
      lock.unlock();
      make(*making_, true);
      lock.lock();
    }
    making_->done.wait(lock, [this] { return making_->stage == Making::Stage::Done; });
    data_ = making_->data;
    reader_ = making_->reader;
    onDisk_ = making_->onDisk;
    shape_ = making_->shape;
    // The clip holds what it keeps from now on; the job keeps none of its own.
    making_->data.reset();
    making_->reader.reset();
    if (!making_->problem.empty()) Log::warning(making_->problem);
    lock.unlock();
    std::string why;
    if (data_)
      why = unplayable(*data_);
    else if (onDisk_)
      why = unplayable(name_, shape_.channels, shape_.sampleRate, shape_.frames);
    else
      why = "sound clip '" + name_ + "' could not be made";
    if (!why.empty()) {
      // A clip that is already handed out cannot turn null: it plays a moment of silence.
      Log::warning(why + "; it plays silence");
      auto silence = std::make_shared<AudioClipData>();
      silence->name = name_;
      silence->pcm.assign(1, 0);
      data_ = std::move(silence);
      reader_.reset();
      onDisk_ = false;
      shape_ = {data_->channels, data_->sampleRate, data_->frameCount(), false};
    }
  });
}

const AudioClipData& AudioClip::data() const {
  waitReady();
  std::lock_guard lock(samplesMutex_);
  if (!data_) {
    // Never kept, or let go of once a device had them: read from the disk,
    // or made again should the file have gone since.
    if (reader_) {
      auto read = std::make_shared<AudioClipData>();
      read->name = name_;
      if (reader_->readAll(*read)) data_ = std::move(read);
    }
    if (!data_) data_ = ClipCache(making_->cacheFolder).load(name_, making_->version);
    if (!data_) data_ = std::make_shared<const AudioClipData>(making_->recipe());
  }
  return *data_;
}

size_t AudioClip::readFrames(size_t first, size_t count, int16_t* out) const {
  waitReady();
  if (reader_) return reader_->read(first, count, out);
  const AudioClipData& d = data();
  if (first >= d.frameCount()) return 0;
  count = std::min(count, d.frameCount() - first);
  const auto channels = static_cast<size_t>(d.channels);
  std::copy_n(d.pcm.begin() + static_cast<std::ptrdiff_t>(first * channels), count * channels, out);
  return count;
}

void AudioClip::letGoOfSamples() const {
  waitReady();
  std::lock_guard lock(samplesMutex_);
  if (onDisk_) data_.reset();
}

bool AudioClip::isReady() const {
  if (!making_) return true;
  std::lock_guard lock(making_->mutex);
  return making_->stage == Making::Stage::Done;
}

void AudioClip::prepare() const {
  if (making_) ClipMaker::instance().queue(making_, true);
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

void AudioClip::setMakeAhead(bool on) {
  NamedClips& n = NamedClips::instance();
  std::vector<std::shared_ptr<Making>> waiting;
  {
    std::lock_guard lock(n.mutex);
    n.makeAhead = on;
    if (on) waiting.swap(n.waiting);
  }
  for (const auto& job : waiting) ClipMaker::instance().queue(job, false);
}

void AudioClip::setCacheFolder(std::string folder) {
  NamedClips& n = NamedClips::instance();
  std::lock_guard lock(n.mutex);
  n.cacheFolder = std::move(folder);
  n.folderSet = true;
}

AudioClipRef AudioClip::named(std::string_view name) {
  NamedClips& n = NamedClips::instance();
  std::shared_ptr<Making> ahead;
  AudioClipRef clip;
  {
    std::lock_guard lock(n.mutex);
    if (auto it = n.clips.find(name); it != n.clips.end()) return it->second;
    SoundClipRegistry::Found found = SoundClipRegistry::shared().recipe(name);
    if (!found.make) {
      Log::warning("no sound clip named '" + std::string(name) + "'");
      return nullptr;
    }
    if (!n.folderSet) {
      n.cacheFolder = ClipCache::defaultFolder();
      n.folderSet = true;
    }
    auto job = std::make_shared<Making>();
    job->name = std::string(name);
    job->recipe = std::move(found.make);
    job->version = std::move(found.version);
    job->cacheFolder = n.cacheFolder;
    clip = std::make_shared<const AudioClip>(job->name, job);
    n.clips.emplace(job->name, clip);
    if (n.makeAhead)
      ahead = std::move(job);
    else
      n.waiting.push_back(std::move(job));
  }
  if (ahead) ClipMaker::instance().queue(ahead, false);
  return clip;
}

}  // namespace rh
