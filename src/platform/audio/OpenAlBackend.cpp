#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace rh {
namespace {

// Every source plays flat, in the listener's head: the game's sounds are
// interface and cab sounds, not placed in the world.
// Stereo clips then go straight to the left and right speakers.
void makeFlat(ALuint src) {
  alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(src, AL_POSITION, 0.f, 0.f, 0.f);
  alSourcef(src, AL_ROLLOFF_FACTOR, 0.f);
  if (alIsExtensionPresent("AL_SOFT_direct_channels")) alSourcei(src, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
}

class OpenAlBackend final : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context, bool loopback, bool realTime, int rate)
      : device_(device), context_(context), loopback_(loopback), realTime_(realTime), rate_(rate) {
    if (loopback_)
      renderSamples_ =
          reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
  }

  ~OpenAlBackend() override {
    makeCurrent();
    for (auto& [id, v] : voices_) {
      for (auto& s : v.oneShots) freeSources_.push_back(s.src);
      if (v.src) freeSources_.push_back(v.src);
    }
    for (ALuint s : freeSources_) {
      alSourceStop(s);
      alDeleteSources(1, &s);
    }
    for (auto& [id, v] : voices_)
      if (v.stream) alDeleteBuffers(kStreamPieces, v.stream->buffers);
    for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.buffer);
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  const char* name() const override { return loopback_ ? "openal-loopback" : "openal"; }
  bool silent() const override { return loopback_; }

  Voice createVoice() override {
    makeCurrent();
    const Voice id = next_++;
    VoiceData& v = voices_[id];
    v.src = takeSource();
    return id;
  }

  void destroyVoice(Voice voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    makeCurrent();
    for (auto& s : it->second.oneShots) releaseSource(s.src);
    if (it->second.src) releaseSource(it->second.src);
    if (it->second.stream) alDeleteBuffers(kStreamPieces, it->second.stream->buffers);
    voices_.erase(it);
  }

  void setGain(Voice voice, float gain) override {
    VoiceData* v = find(voice);
    if (!v) return;
    makeCurrent();
    v->gain = gain;
    if (v->src) alSourcef(v->src, AL_GAIN, gain);
    for (auto& s : v->oneShots) alSourcef(s.src, AL_GAIN, gain * s.gainScale);
    check("setting a source's volume");
  }

  void setPitch(Voice voice, float pitch) override {
    VoiceData* v = find(voice);
    if (!v) return;
    makeCurrent();
    v->pitch = pitch;
    if (v->src) alSourcef(v->src, AL_PITCH, pitch);
    for (auto& s : v->oneShots) alSourcef(s.src, AL_PITCH, pitch);
    check("setting a source's pitch");
  }

  void setLooping(Voice voice, bool looping) override {
    VoiceData* v = find(voice);
    if (!v) return;
    makeCurrent();
    v->looping = looping;
    if (streaming(*v)) {
      // A stream loops by reading on from the clip's start; its source never does.
      if (looping && v->stream->ended) {
        v->stream->ended = false;
        serviceStream(*v);
      }
      return;
    }
    if (v->src) alSourcei(v->src, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
  }

  void play(Voice voice, const AudioClipRef& clip) override {
    VoiceData* v = find(voice);
    if (!v || !v->src || !clip) return;
    makeCurrent();
    v->waiting = nullptr;
    if (!clip->isReady()) {
      // A sound still being made starts once it is there (update): no frame waits for it.
      stopSource(*v);
      clip->prepare();
      v->waiting = clip;
      return;
    }
    if (clip->streamed()) {
      startStream(*v, clip);
      return;
    }
    const ALuint buffer = bufferFor(clip);
    if (!buffer) return;
    // Stopping first rewinds, and a buffer can only be swapped on a stopped source.
    stopSource(*v);
    alSourcei(v->src, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(v->src, AL_LOOPING, v->looping ? AL_TRUE : AL_FALSE);
    v->clip = clip;
    alSourcePlay(v->src);
    check("starting a sound");
  }

  void stop(Voice voice) override {
    VoiceData* v = find(voice);
    if (!v) return;
    makeCurrent();
    v->waiting = nullptr;
    if (v->src) stopSource(*v);
    for (auto& s : v->oneShots) releaseSource(s.src);
    v->oneShots.clear();
  }

  void stopMain(Voice voice) override {
    VoiceData* v = find(voice);
    if (v) v->waiting = nullptr;
    if (v && v->src) {
      makeCurrent();
      stopSource(*v);
    }
  }

  void playOneShot(Voice voice, const AudioClipRef& clip, float gainScale) override {
    VoiceData* v = find(voice);
    if (!v || !clip) return;
    makeCurrent();
    reclaimFinished(*v);
    const ALuint buffer = bufferFor(clip);
    if (!buffer) return;
    const ALuint src = takeSource();
    if (!src) return;
    alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(src, AL_LOOPING, AL_FALSE);
    alSourcef(src, AL_GAIN, v->gain * gainScale);
    alSourcef(src, AL_PITCH, v->pitch);
    alSourcePlay(src);
    v->oneShots.push_back(OneShot{src, clip, gainScale});
    check("starting a one-shot sound");
  }

  bool isPlaying(Voice voice) const override {
    const VoiceData* v = find(voice);
    if (!v) return false;
    makeCurrent();
    if (v->waiting || (v->src && sourcePlaying(v->src)) || streaming(*v)) return true;
    return std::any_of(v->oneShots.begin(), v->oneShots.end(), [](const OneShot& s) { return sourcePlaying(s.src); });
  }

  VoiceState state(Voice voice) const override {
    VoiceState s;
    const VoiceData* v = find(voice);
    if (!v || !v->src) return s;
    makeCurrent();
    s.mainPlaying = v->waiting || sourcePlaying(v->src) || streaming(*v);
    alGetSourcef(v->src, AL_GAIN, &s.gain);
    alGetSourcef(v->src, AL_PITCH, &s.pitch);
    if (v->clip && v->clip->streamed()) {
      s.clip = v->clip->name();
      s.looping = v->looping;
      if (streaming(*v)) {
        // The source counts from the first piece still queued.
        ALint offset = 0;
        alGetSourcei(v->src, AL_SAMPLE_OFFSET, &offset);
        const size_t frames = std::max<size_t>(v->clip->frameCount(), 1);
        const size_t at = (v->stream->queueStart + static_cast<size_t>(std::max(offset, 0))) % frames;
        s.position = static_cast<float>(at) / static_cast<float>(v->clip->sampleRate());
      }
    } else {
      alGetSourcef(v->src, AL_SEC_OFFSET, &s.position);
      ALint looping = AL_FALSE;
      alGetSourcei(v->src, AL_LOOPING, &looping);
      s.looping = looping == AL_TRUE;
      ALint buffer = 0;
      alGetSourcei(v->src, AL_BUFFER, &buffer);
      for (const auto& [clip, entry] : buffers_)
        if (static_cast<ALint>(entry.buffer) == buffer)
          if (auto c = entry.clip.lock()) s.clip = c->name();
    }
    for (const auto& o : v->oneShots)
      if (sourcePlaying(o.src)) {
        ++s.oneShots;
        alGetSourcef(o.src, AL_GAIN, &s.oneShotGain);
      }
    if (v->waiting) s.clip = v->waiting->name();
    s.playing = s.mainPlaying || s.oneShots > 0;
    return s;
  }

  void setListenerGain(float gain) override {
    makeCurrent();
    alListenerf(AL_GAIN, gain);
  }

  float listenerGain() const override {
    makeCurrent();
    float g = 0;
    alGetListenerf(AL_GAIN, &g);
    return g;
  }

  void update(double seconds) override {
    makeCurrent();
    for (auto& [id, v] : voices_) {
      reclaimFinished(v);
      if (v.waiting && v.waiting->isReady()) {
        const AudioClipRef clip = std::move(v.waiting);
        play(id, clip);
      }
    }
    serviceStreams();
    purgeBuffers();
    if (loopback_ && realTime_ && renderSamples_) {
      // Long stalls (a debugger, a slow load) are not caught up: a quarter of a
      // second of mix at most per frame.
      pendingFrames_ += std::min(seconds, 0.25) * rate_;
      const auto frames = static_cast<size_t>(pendingFrames_);
      pendingFrames_ -= static_cast<double>(frames);
      if (frames) {
        scratch_.resize(frames * 2);
        renderInSteps(scratch_.data(), frames);
      }
    }
  }

  std::vector<float> render(size_t frames) override {
    if (!loopback_ || !renderSamples_) return {};
    makeCurrent();
    std::vector<float> out(frames * 2);
    renderInSteps(out.data(), frames);
    return out;
  }

  int outputSampleRate() const override { return loopback_ ? rate_ : 0; }

 private:
  struct OneShot {
    ALuint src;
    AudioClipRef clip;  // held until the playback ends, so its buffer stays
    float gainScale;
  };
  // A streamed clip's playback: a few pieces of it queued on the voice's
  // source, each refilled with what follows once the source is done with it.
  static constexpr int kStreamPieces = 4;
  struct Stream {
    ALuint buffers[kStreamPieces] = {};
    std::deque<std::pair<ALuint, size_t>> queued;  // buffer and its frames, in playing order
    std::vector<ALuint> idle;                      // not queued
    size_t next = 0;        // the clip's frame the next piece starts at
    size_t queueStart = 0;  // the clip's frame the first queued piece starts at
    bool active = false;    // started and neither stopped nor played out
    bool ended = false;     // a clip not looped was read to its end
  };
  struct VoiceData {
    ALuint src = 0;
    float gain = 1;
    float pitch = 1;
    bool looping = false;
    AudioClipRef clip;
    AudioClipRef waiting;  // to play once it is made
    std::vector<OneShot> oneShots;
    std::unique_ptr<Stream> stream;  // from the first streamed clip it plays
  };
  struct BufferEntry {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
  };

  static bool sourcePlaying(ALuint src) {
    ALint st = AL_STOPPED;
    alGetSourcei(src, AL_SOURCE_STATE, &st);
    return st == AL_PLAYING;
  }

  void makeCurrent() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  }

  VoiceData* find(Voice voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
  }
  const VoiceData* find(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
  }

  // One warning for the first failure of each kind keeps a broken device from
  // flooding the log every frame.
  void check(const char* what) {
    const ALenum err = alGetError();
    if (err == AL_NO_ERROR || warned_) return;
    warned_ = true;
    const char* text = alGetString(err);
    Log::warning(std::string("sound device error while ") + what + ": " + (text ? text : "unknown"));
  }

  ALuint takeSource() {
    ALuint src = 0;
    if (!freeSources_.empty()) {
      src = freeSources_.back();
      freeSources_.pop_back();
    } else {
      alGetError();
      alGenSources(1, &src);
      if (alGetError() != AL_NO_ERROR) {
        if (!warnedSources_) {
          warnedSources_ = true;
          Log::warning("the sound device has no free voices left; some sounds are dropped");
        }
        return 0;
      }
      makeFlat(src);
    }
    alSourcef(src, AL_GAIN, 1.f);
    alSourcef(src, AL_PITCH, 1.f);
    alSourcei(src, AL_LOOPING, AL_FALSE);
    return src;
  }

  void releaseSource(ALuint src) {
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, 0);
    freeSources_.push_back(src);
  }

  static bool streaming(const VoiceData& v) { return v.stream && v.stream->active; }

  // Stops the main playback and takes off whatever is queued on its source.
  void stopSource(VoiceData& v) {
    alSourceStop(v.src);
    if (!v.stream || !v.stream->active) return;
    alSourcei(v.src, AL_BUFFER, 0);
    for (auto& [buffer, frames] : v.stream->queued) v.stream->idle.push_back(buffer);
    v.stream->queued.clear();
    v.stream->active = false;
  }

  void startStream(VoiceData& v, const AudioClipRef& clip) {
    stopSource(v);
    alSourcei(v.src, AL_BUFFER, 0);
    if (!v.stream) {
      v.stream = std::make_unique<Stream>();
      alGetError();
      alGenBuffers(kStreamPieces, v.stream->buffers);
      if (alGetError() != AL_NO_ERROR) {
        Log::warning("the sound device could not take the clip '" + clip->name() + "'");
        v.stream.reset();
        return;
      }
      v.stream->idle.assign(v.stream->buffers, v.stream->buffers + kStreamPieces);
    }
    Stream& st = *v.stream;
    st.next = st.queueStart = 0;
    st.ended = false;
    st.active = true;
    v.clip = clip;
    // The source plays the pieces one after another; looping is the stream's.
    alSourcei(v.src, AL_LOOPING, AL_FALSE);
    fillIdle(v);
    alSourcePlay(v.src);
    check("starting a streamed sound");
  }

  // Reads the next piece of the voice's clip into each idle buffer and queues it.
  void fillIdle(VoiceData& v) {
    Stream& st = *v.stream;
    const AudioClip& clip = *v.clip;
    const size_t total = clip.frameCount();
    const auto channels = static_cast<size_t>(clip.channels());
    const size_t piece = static_cast<size_t>(clip.sampleRate()) / 2;
    while (!st.idle.empty() && !st.ended) {
      pcm_.resize(piece * channels);
      size_t filled = 0;
      while (filled < piece) {
        if (st.next >= total) {
          if (!v.looping) {
            st.ended = true;
            break;
          }
          st.next = 0;  // seamless: the piece goes on with the clip's start
        }
        const size_t got = clip.readFrames(st.next, piece - filled, pcm_.data() + filled * channels);
        if (got == 0) {
          st.ended = true;  // the file can no longer be read
          break;
        }
        filled += got;
        st.next += got;
      }
      if (filled == 0) break;
      pcm_.resize(filled * channels);
      const std::vector<int16_t>& stereo = channels == 1 ? bothSides(pcm_) : pcm_;
      const ALuint buffer = st.idle.back();
      alBufferData(buffer, AL_FORMAT_STEREO16, stereo.data(), static_cast<ALsizei>(stereo.size() * sizeof(int16_t)),
                   clip.sampleRate());
      alSourceQueueBuffers(v.src, 1, &buffer);
      st.idle.pop_back();
      st.queued.emplace_back(buffer, filled);
    }
  }

  // Takes back the pieces the sources are done with and refills them.
  void serviceStream(VoiceData& v) {
    if (!streaming(v)) return;
    Stream& st = *v.stream;
    ALint processed = 0;
    alGetSourcei(v.src, AL_BUFFERS_PROCESSED, &processed);
    const size_t total = std::max<size_t>(v.clip->frameCount(), 1);
    for (; processed > 0 && !st.queued.empty(); --processed) {
      ALuint buffer = st.queued.front().first;
      alSourceUnqueueBuffers(v.src, 1, &buffer);
      st.queueStart = (st.queueStart + st.queued.front().second) % total;
      st.queued.pop_front();
      st.idle.push_back(buffer);
    }
    fillIdle(v);
    if (st.queued.empty()) {
      st.active = false;  // played out
    } else if (!sourcePlaying(v.src)) {
      alSourcePlay(v.src);  // ran dry through a long frame: on from where it stopped
    }
    check("streaming a sound");
  }

  void serviceStreams() {
    for (auto& [id, v] : voices_) serviceStream(v);
  }

  // The mix in steps of at most a quarter of a second, the streams kept fed between them.
  void renderInSteps(float* out, size_t frames) {
    const size_t step = static_cast<size_t>(rate_ / 4);
    for (size_t done = 0; done < frames;) {
      const size_t n = std::min(step, frames - done);
      serviceStreams();
      renderSamples_(device_, out + 2 * done, static_cast<ALCsizei>(n));
      done += n;
    }
  }

  // A mono source is panned by the mixer, which costs it about 4.5 dB against
  // stereo music. The game places no sound in space, so mono clips go up as
  // the same signal on both sides and play at the level they were made at.
  const std::vector<int16_t>& bothSides(const std::vector<int16_t>& mono) {
    both_.resize(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i) both_[2 * i] = both_[2 * i + 1] = mono[i];
    return both_;
  }

  void reclaimFinished(VoiceData& v) {
    std::erase_if(v.oneShots, [&](const OneShot& s) {
      if (sourcePlaying(s.src)) return false;
      releaseSource(s.src);
      return true;
    });
  }

  ALuint bufferFor(const AudioClipRef& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
      if (it->second.clip.lock() == clip) return it->second.buffer;
      // An earlier clip lived at this address; its buffer is free to go.
      alDeleteBuffers(1, &it->second.buffer);
      buffers_.erase(it);
    }
    const AudioClipData& data = clip->data();
    const std::vector<int16_t>& pcm = data.channels == 1 ? bothSides(data.pcm) : data.pcm;
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 data.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      Log::warning("the sound device could not take the clip '" + clip->name() + "'");
      alDeleteBuffers(1, &buffer);
      alGetError();
      return 0;
    }
    buffers_[clip.get()] = BufferEntry{clip, buffer};
    // The device holds the sound now; the clip need not keep it twice.
    clip->letGoOfSamples();
    both_ = {};
    return buffer;
  }

  // Buffers of clips nobody holds any more. A clip that is still attached to
  // a stopped source is held by that voice, so nothing attached is freed.
  void purgeBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  ALCdevice* device_;
  ALCcontext* context_;
  bool loopback_;
  bool realTime_;
  int rate_;
  LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;
  std::unordered_map<Voice, VoiceData> voices_;
  std::vector<ALuint> freeSources_;
  std::unordered_map<const AudioClip*, BufferEntry> buffers_;
  Voice next_ = 1;
  double pendingFrames_ = 0;
  std::vector<float> scratch_;
  std::vector<int16_t> pcm_;   // a streamed piece as read
  std::vector<int16_t> both_;  // a mono clip or piece made stereo
  bool warned_ = false;
  bool warnedSources_ = false;
};

// OpenAL Soft and the sound libraries it loads print their own errors to
// stderr while they probe for a sound card (ALSA prints eight lines when there
// is none); the game reports a missing device itself, in one line. A developer
// who sets ALSOFT_LOGLEVEL sees all of it.
class QuietProbe {
 public:
  QuietProbe() {
    if (std::getenv("ALSOFT_LOGLEVEL")) return;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ < 0 || devNull < 0) {
      if (devNull >= 0) close(devNull);
      if (saved_ >= 0) close(saved_);
      saved_ = -1;
      return;
    }
    dup2(devNull, STDERR_FILENO);
    close(devNull);
  }
  ~QuietProbe() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    unsetenv("ALSOFT_LOGLEVEL");
  }
  QuietProbe(const QuietProbe&) = delete;
  QuietProbe& operator=(const QuietProbe&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

std::unique_ptr<AudioBackend> openOpenAlDevice(const std::string& deviceName, std::string* error) {
  ALCdevice* device = nullptr;
  {
    QuietProbe quiet;
    device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  }
  if (!device) {
    if (error) *error = deviceName.empty() ? "no default sound device" : "no sound device named '" + deviceName + "'";
    return nullptr;
  }
  // The game's reverb is in its clips and it uses no effects: without sends
  // each of the mixer's voices is smaller.
  const ALCint attrs[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
  ALCcontext* context = alcCreateContext(device, attrs);
  if (!context || !alcMakeContextCurrent(context)) {
    if (error) *error = "the sound device refused a mixing context";
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlBackend>(device, context, false, false, 0);
}

std::unique_ptr<AudioBackend> openOpenAlLoopback(int sampleRate, bool realTime, std::string* error) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    if (error) *error = "this OpenAL has no loopback device";
    return nullptr;
  }
  auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
  if (!device) {
    if (error) *error = "the loopback device could not be opened";
    return nullptr;
  }
  if (!formatSupported || !formatSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    if (error) *error = "the loopback device cannot mix float stereo at " + std::to_string(sampleRate) + " Hz";
    alcCloseDevice(device);
    return nullptr;
  }
  std::vector<ALCint> attrs = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, sampleRate, ALC_MAX_AUXILIARY_SENDS, 0};
  // Plain stereo: no head-related filtering and no limiter, so what is
  // rendered is the sources' sum.
  if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF")) attrs.insert(attrs.end(), {ALC_HRTF_SOFT, ALC_FALSE});
  if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter"))
    attrs.insert(attrs.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
  attrs.push_back(0);
  ALCcontext* context = alcCreateContext(device, attrs.data());
  if (!context || !alcMakeContextCurrent(context)) {
    if (error) *error = "the loopback device refused a mixing context";
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlBackend>(device, context, true, realTime, sampleRate);
}

}  // namespace rh
