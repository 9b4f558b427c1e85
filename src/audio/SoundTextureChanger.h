#pragma once
// The sound toggle of the texture-button layer: shows the sound-on or
// sound-off picture on its target and sets the listener volume from the
// layer's shared sound-off flag. It follows that flag, not the stored sound
// setting, so in a scene that holds one the flag wins at the scene's start.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Image.h"

class SoundTextureChanger : public rh::Component {
  RH_COMPONENT(SoundTextureChanger)
 public:
  static void registerMethods(rh::Methods<SoundTextureChanger>& m);

  std::string _soundOFF;           // sprite shown while sound is on (tap to turn it off)
  std::string _soundON;            // sprite shown while sound is off
  rh::Ref<rh::Image> _target;

  void onStart() override;
  void onCloned(const rh::CloneMap& map) override;

  void ChangeTexture();
  void ChangeTiltTexture();

 private:
  void applySoundFlag();
  void show(const std::string& sprite);
};
