#pragma once
// A sound player on an object: one clip with its volume, pitch and looping.
//
//   play()         starts the clip from its beginning, replacing what the
//                  source's main playback was playing (one shots go on);
//   playOneShot()  an extra, non-looping playback of any clip at the source's
//                  volume times a scale, mixed over whatever the source plays;
//   stop()         ends the main playback and every one shot.
//
// Settings reach the sound device at once, also for playbacks already running.
// A source plays only while it is active and enabled; turning it off stops it.
// Without an AudioSystem in the world a source keeps its settings and plays nothing.
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace rh {

class AudioSystem;

class AudioSource : public Component {
  RH_COMPONENT(AudioSource)
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& o);

  const AudioClipRef& clip() const { return clip_; }
  // A different clip stops the main playback; the next play() starts the new one.
  void setClip(AudioClipRef clip);
  float volume() const { return volume_; }
  void setVolume(float volume);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void setPitch(float pitch);    // 1 is the clip's own speed and key; clamped to 0..3
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  // Plays whenever the source becomes active: at its creation, and again each
  // time it is switched back on.
  bool playOnCreate() const { return playOnCreate_; }
  void setPlayOnCreate(bool play) { playOnCreate_ = play; }

  void play();
  void stop();
  void playOneShot(const AudioClipRef& clip, float volumeScale = 1.f);
  // The main playback or a one shot is sounding.
  bool isPlaying() const;
  // What the sound device holds for this source (silent state when none).
  VoiceState deviceState() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  // The device voice, made on first use; null without an audio system.
  AudioBackend* device();
  bool canPlay(const char* what) const;

  AudioClipRef clip_;
  float volume_ = 1.f;
  float pitch_ = 1.f;
  bool loop_ = false;
  bool playOnCreate_ = false;

  AudioSystem* system_ = nullptr;
  AudioBackend::Voice voice_ = AudioBackend::kNoVoice;
};

}  // namespace rh
