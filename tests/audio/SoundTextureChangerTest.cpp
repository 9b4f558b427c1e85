// The texture-button layer's sound toggle.
#include <gtest/gtest.h>

#include "audio/GameSounds.h"
#include "audio/SoundTextureChanger.h"
#include "core/GlobalVariables.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextureButtonFlags.h"

namespace {

// The world owns the objects and components that the raw pointers refer to, so those pointers are
// good only while the fixture lives.
class Toggle : public testing::Test {
 protected:
  void SetUp() override {
    audio = &world.addSystem(rh::createAudioSystem(true));
    target = &world.createObject("SoundIcon").addComponent<rh::Image>();
    changer = &world.createObject("SoundToggle").addComponent<SoundTextureChanger>();
    changer->_soundON = "SoundOn";
    changer->_soundOFF = "SoundOff";
    changer->_target = target;
  }
  // Both flags are global and outlive the fixture's world, so a test that ends with one of them
  // set would hand it on to the next test.
  void TearDown() override { rh::TextureButtonFlags::soundOff = rh::TextureButtonFlags::tilt = false; }

  rh::World world;
  rh::AudioSystem* audio = nullptr;
  rh::Image* target = nullptr;
  SoundTextureChanger* changer = nullptr;
};

TEST_F(Toggle, TheLayersFlagOutweighsTheStoredSettingAtTheScenesStart) {
  world.prefs().setInt(GlobalVariables::sSoundsString, 0);  // stored: sound on
  // Set against the stored value, so that the two sources disagree: the volume is 1 right after
  // creation and drops to 0 with the first tick.
  rh::TextureButtonFlags::soundOff = true;
  createSoundController(world);
  EXPECT_FLOAT_EQ(audio->listenerVolume(), 1.f) << "the controller applies the store at creation";
  world.tick(0.02f);  // the scene starts
  EXPECT_FLOAT_EQ(audio->listenerVolume(), 0.f);
}

// The flag is set before each call, and one call has to update both the sprite and the listener
// volume, with no tick of the world in between.
TEST_F(Toggle, ChangeTextureFollowsTheFlag) {
  rh::TextureButtonFlags::soundOff = true;
  changer->ChangeTexture();
  EXPECT_EQ(target->sprite, "SoundOn");
  EXPECT_FLOAT_EQ(audio->listenerVolume(), 0.f);
  rh::TextureButtonFlags::soundOff = false;
  changer->ChangeTexture();
  EXPECT_EQ(target->sprite, "SoundOff");
  EXPECT_FLOAT_EQ(audio->listenerVolume(), 1.f);
}

// The flag starts false, so the first call raises it and the second drops it again. The sprites
// are the same two names the sound toggle uses, and the log line belongs to the way back to false.
TEST_F(Toggle, ChangeTiltTextureFlipsTheTiltFlag) {
  rh::LogCapture log;
  changer->ChangeTiltTexture();
  EXPECT_TRUE(rh::TextureButtonFlags::tilt);
  EXPECT_EQ(target->sprite, "SoundOff");
  EXPECT_TRUE(log.lines().empty());
  changer->ChangeTiltTexture();
  EXPECT_FALSE(rh::TextureButtonFlags::tilt);
  EXPECT_EQ(target->sprite, "SoundOn");
  EXPECT_TRUE(log.contains("TiltFalse"));
  EXPECT_FLOAT_EQ(audio->listenerVolume(), 1.f) << "tilt leaves the sound alone";
}

}  // namespace
