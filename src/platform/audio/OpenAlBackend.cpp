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
#include <unordered_map>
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
    if (v->src) alSourcei(v->src, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
  }

  void play(Voice voice, const AudioClipRef& clip) override {
    VoiceData* v = find(voice);
    if (!v || !v->src || !clip) return;
    makeCurrent();
    v->waiting = nullptr;
    if (!clip->isReady()) {
      // A sound still being made starts once it is there (update): no frame waits for it.
      alSourceStop(v->src);
      clip->prepare();
      v->waiting = clip;
      return;
    }
    const ALuint buffer = bufferFor(clip);
    if (!buffer) return;
    // Stopping first rewinds, and a buffer can only be swapped on a stopped source.
    alSourceStop(v->src);
    alSourcei(v->src, AL_BUFFER, static_cast<ALint>(buffer));
    v->clip = clip;
    alSourcePlay(v->src);
    check("starting a sound");
  }

  void stop(Voice voice) override {
    VoiceData* v = find(voice);
    if (!v) return;
    makeCurrent();
    v->waiting = nullptr;
    if (v->src) alSourceStop(v->src);
    for (auto& s : v->oneShots) releaseSource(s.src);
    v->oneShots.clear();
  }

  void stopMain(Voice voice) override {
    VoiceData* v = find(voice);
    if (v) v->waiting = nullptr;
    if (v && v->src) {
      makeCurrent();
      alSourceStop(v->src);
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
    if (v->waiting || (v->src && sourcePlaying(v->src))) return true;
    return std::any_of(v->oneShots.begin(), v->oneShots.end(), [](const OneShot& s) { return sourcePlaying(s.src); });
  }

  VoiceState state(Voice voice) const override {
    VoiceState s;
    const VoiceData* v = find(voice);
    if (!v || !v->src) return s;
    makeCurrent();
    s.mainPlaying = v->waiting || sourcePlaying(v->src);
    alGetSourcef(v->src, AL_SEC_OFFSET, &s.position);
    alGetSourcef(v->src, AL_GAIN, &s.gain);
    alGetSourcef(v->src, AL_PITCH, &s.pitch);
    ALint looping = AL_FALSE;
    alGetSourcei(v->src, AL_LOOPING, &looping);
    s.looping = looping == AL_TRUE;
    ALint buffer = 0;
    alGetSourcei(v->src, AL_BUFFER, &buffer);
    for (const auto& [clip, entry] : buffers_)
      if (static_cast<ALint>(entry.buffer) == buffer)
        if (auto c = entry.clip.lock()) s.clip = c->name();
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
    purgeBuffers();
    if (loopback_ && realTime_ && renderSamples_) {
      // Long stalls (a debugger, a slow load) are not caught up: a quarter of a
      // second of mix at most per frame.
      pendingFrames_ += std::min(seconds, 0.25) * rate_;
      const auto frames = static_cast<size_t>(pendingFrames_);
      pendingFrames_ -= static_cast<double>(frames);
      if (frames) {
        scratch_.resize(frames * 2);
        renderSamples_(device_, scratch_.data(), static_cast<ALCsizei>(frames));
      }
    }
  }

  std::vector<float> render(size_t frames) override {
    if (!loopback_ || !renderSamples_) return {};
    makeCurrent();
    std::vector<float> out(frames * 2);
    renderSamples_(device_, out.data(), static_cast<ALCsizei>(frames));
    return out;
  }

  int outputSampleRate() const override { return loopback_ ? rate_ : 0; }

 private:
  struct OneShot {
    ALuint src;
    AudioClipRef clip;  // held until the playback ends, so its buffer stays
    float gainScale;
  };
  struct VoiceData {
    ALuint src = 0;
    float gain = 1;
    float pitch = 1;
    bool looping = false;
    AudioClipRef clip;
    AudioClipRef waiting;  // to play once it is made
    std::vector<OneShot> oneShots;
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
    // A mono source is panned by the mixer, which costs it about 4.5 dB against
    // stereo music. The game places no sound in space, so mono clips go up as
    // the same signal on both sides and play at the level they were made at.
    std::vector<int16_t> both;
    if (data.channels == 1) {
      both.resize(data.pcm.size() * 2);
      for (size_t i = 0; i < data.pcm.size(); ++i) both[2 * i] = both[2 * i + 1] = data.pcm[i];
    }
    const std::vector<int16_t>& pcm = data.channels == 1 ? both : data.pcm;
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
