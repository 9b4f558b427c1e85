/*
 * Keeps the listener volume and the toggle's picture in step with flags shared by the
 * texture-button layer. ChangeTexture() reads the sound flag without flipping it, so the flag must
 * be changed before the call. Start-up applies the volume alone.
 */
#include "audio/SoundTextureChanger.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/TextureButtonFlags.h"

void SoundTextureChanger::registerMethods(rh::Methods<SoundTextureChanger>& m) {
  m.add("ChangeTexture", &SoundTextureChanger::ChangeTexture)
      .add("ChangeTiltTexture", &SoundTextureChanger::ChangeTiltTexture);
}

void SoundTextureChanger::onStart() { applySoundFlag(); }

void SoundTextureChanger::onCloned(const rh::CloneMap& map) { _target = map.map(_target); }

void SoundTextureChanger::applySoundFlag() {
  if (auto* audio = world().system<rh::AudioSystem>())
    audio->setListenerVolume(rh::TextureButtonFlags::soundOff ? 0.f : 1.f);
}

void SoundTextureChanger::show(const std::string& sprite) {
  if (rh::Image* target = _target.get()) target->sprite = sprite;
}

void SoundTextureChanger::ChangeTexture() {
  applySoundFlag();
  show(rh::TextureButtonFlags::soundOff ? _soundON : _soundOFF);
}

void SoundTextureChanger::ChangeTiltTexture() {
  // Unlike the sound flag, tilt is flipped here; tilt on shows the _soundOFF sprite, tilt off
  // _soundON.
  rh::TextureButtonFlags::tilt = !rh::TextureButtonFlags::tilt;
  if (rh::TextureButtonFlags::tilt) {
    show(_soundOFF);
  } else {
    show(_soundON);
    rh::Log::info("TiltFalse");
  }
}
