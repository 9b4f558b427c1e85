#pragma once
// The sound device of --headless runs: plays nothing, yet keeps every voice's
// state and clock (what plays, how loud, at which pitch, when a clip ends), so
// the game's sound rules run and are checked exactly as with a device.
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace rh {

class HeadlessAudioBackend final : public AudioBackend {
 public:
  const char* name() const override { return "headless"; }
  bool silent() const override { return true; }

  Voice createVoice() override;
  void destroyVoice(Voice voice) override;
  void setGain(Voice voice, float gain) override;
  void setPitch(Voice voice, float pitch) override;
  void setLooping(Voice voice, bool looping) override;
  void play(Voice voice, const AudioClipRef& clip) override;
  void stop(Voice voice) override;
  void stopMain(Voice voice) override;
  void playOneShot(Voice voice, const AudioClipRef& clip, float gainScale) override;
  bool isPlaying(Voice voice) const override;
  VoiceState state(Voice voice) const override;

  void setListenerGain(float gain) override { listenerGain_ = gain; }
  float listenerGain() const override { return listenerGain_; }
  void update(double seconds) override;

 private:
  struct Playback {
    AudioClipRef clip;
    double position = 0;  // seconds into the clip
    float gainScale = 1;
  };
  struct VoiceData {
    float gain = 1;
    float pitch = 1;
    bool looping = false;
    bool mainPlaying = false;
    Playback main;
    std::vector<Playback> oneShots;
  };
  VoiceData* find(Voice voice);
  const VoiceData* find(Voice voice) const;

  std::unordered_map<Voice, VoiceData> voices_;
  Voice next_ = 1;
  float listenerGain_ = 1;
};

}  // namespace rh
