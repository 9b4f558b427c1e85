#include "play/LevelEnabler.h"

#include <string>

#include "core/GlobalVariables.h"
#include "platform/audio/AudioManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"

LevelEnabler* LevelEnabler::Instance() { return rh::InstanceOf<LevelEnabler>::get(); }

void LevelEnabler::onCreate() {
  ReverseDone = false;
  TrainDirection = 1;
  if (GlobalVariables::isEndlessMode)
    rh::Log::info("Endless Mode");
  else
    rh::Log::info("Level :" + std::to_string(GlobalVariables::iCurrentLevel));
}

void LevelEnabler::onStart() {
  if (auto* music = rh::AudioManager::Instance()) {
    music->StopMusic("MenuBg");
    music->PlayMusic("PlayBg");
  }
  SetDataObjects();
}

void LevelEnabler::SetDataObjects() { GlobalVariables::mCurrentScene = eCURRENT_SCENE::GamePlay; }
