/*
 * Keeps a table of voices, each with one main playback and a list of one-shots, and moves their
 * positions on by elapsed time instead of mixing. The play calls put a playback at position zero;
 * update then advances it, wraps or ends it, and the queries read what is left. Calls naming an
 * unknown voice do nothing or report defaults.
 */
#include "platform/audio/HeadlessAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace rh {

AudioBackend::Voice HeadlessAudioBackend::createVoice() {
  const Voice v = next_++;
  voices_[v];
  return v;
}

void HeadlessAudioBackend::destroyVoice(Voice voice) { voices_.erase(voice); }

HeadlessAudioBackend::VoiceData* HeadlessAudioBackend::find(Voice voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

const HeadlessAudioBackend::VoiceData* HeadlessAudioBackend::find(Voice voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

void HeadlessAudioBackend::setGain(Voice voice, float gain) {
  if (auto* v = find(voice)) v->gain = gain;
}

void HeadlessAudioBackend::setPitch(Voice voice, float pitch) {
  if (auto* v = find(voice)) v->pitch = pitch;
}

void HeadlessAudioBackend::setLooping(Voice voice, bool looping) {
  if (auto* v = find(voice)) v->looping = looping;
}

void HeadlessAudioBackend::play(Voice voice, const AudioClipRef& clip) {
  auto* v = find(voice);
  if (!v || !clip) return;
  clip->prepare();
  // Restarts from the beginning even when the same clip is already playing; the voice's one-shots
  // run on.
  v->main = Playback{clip, 0, 1};
  v->mainPlaying = true;
}

void HeadlessAudioBackend::stop(Voice voice) {
  if (auto* v = find(voice)) {
    // The clip stays in main, so state still names it after a stop, with position 0.
    v->mainPlaying = false;
    v->oneShots.clear();
  }
}

void HeadlessAudioBackend::stopMain(Voice voice) {
  if (auto* v = find(voice)) v->mainPlaying = false;
}

void HeadlessAudioBackend::playOneShot(Voice voice, const AudioClipRef& clip, float gainScale) {
  if (auto* v = find(voice); v && clip) {
    clip->prepare();
    v->oneShots.push_back(Playback{clip, 0, gainScale});
  }
}

bool HeadlessAudioBackend::isPlaying(Voice voice) const {
  const auto* v = find(voice);
  return v && (v->mainPlaying || !v->oneShots.empty());
}

VoiceState HeadlessAudioBackend::state(Voice voice) const {
  VoiceState s;
  const auto* v = find(voice);
  if (!v) return s;
  s.mainPlaying = v->mainPlaying;
  s.playing = v->mainPlaying || !v->oneShots.empty();
  s.clip = v->main.clip ? v->main.clip->name() : "";
  s.position = v->mainPlaying ? static_cast<float>(v->main.position) : 0.f;
  s.gain = v->gain;
  s.pitch = v->pitch;
  s.looping = v->looping;
  s.oneShots = v->oneShots.size();
  // The newest one-shot's loudness, with the voice's present gain applied.
  s.oneShotGain = v->oneShots.empty() ? 0.f : v->gain * v->oneShots.back().gainScale;
  return s;
}

void HeadlessAudioBackend::update(double seconds) {
  // A clip still being made has no length yet: its playback runs on and is
  // judged once the clip is there, so a silent run never waits for synthesis.
  auto ended = [](const Playback& p) { return p.clip->isReady() && p.position >= p.clip->lengthSeconds(); };
  for (auto& [id, v] : voices_) {
    // Pitch scales the clock: at pitch 2, half a second moves one second into the clip. A negative
    // pitch holds it still.
    const double step = seconds * std::max(0.f, v.pitch);
    if (v.mainPlaying && v.main.clip->isReady()) {
      const double length = v.main.clip->lengthSeconds();
      v.main.position += step;
      if (v.main.position >= length) {
        // The overshoot carries into the next round: a 2 s clip at 2.4 s goes on from 0.4 s. A
        // clip of zero length ends even when looping, since fmod by zero gives no number.
        if (v.looping && length > 0)
          v.main.position = std::fmod(v.main.position, length);
        else
          v.mainPlaying = false;
      }
    } else if (v.mainPlaying) {
      v.main.position += step;
    }
    for (auto& p : v.oneShots) p.position += step;
    // Runs after the step, so a one-shot that reaches its end in this update is already gone when
    // the voice is next queried.
    std::erase_if(v.oneShots, ended);
  }
}

}  // namespace rh
