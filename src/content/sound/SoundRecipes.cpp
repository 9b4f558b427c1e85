#include "content/sound/SoundRecipes.h"

#include "content/sound/GameMusic.h"
#include "content/sound/SoundEffects.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/AudioClipData.h"

namespace rh {

namespace {

struct Recipe {
  const char* name;
  AudioClipData (*make)();
};

const Recipe kRecipes[] = {
    {"ButtonClick", sounds::buttonClick},    {"ButtonClick2", sounds::buttonClick2},
    {"Horn", sounds::horn},                  {"HornLoop", sounds::hornLoop},
    {"BrakeSqueal", sounds::brakeSqueal},    {"TrainIdle", sounds::trainIdle},
    {"TrainSlow", sounds::trainSlow},        {"TrainFast", sounds::trainFast},
    {"Crash", sounds::crash},                {"StationChime", sounds::stationChime},
    {"HaltWhistle", sounds::haltWhistle},    {"LevelComplete", music::levelComplete},
    {"LevelFailed", music::levelFailed},     {"TitleJingle", music::titleJingle},
    {"MenuMusic", music::menuLoop},          {"LevelMusic", music::levelLoop},
};

}  // namespace

void registerSoundClips() {
  SoundClipRegistry& registry = SoundClipRegistry::shared();
  // The build's digest of the synthesizer's sources: a sound kept on disk is
  // made again once anything that shapes it changed.
  for (const Recipe& r : kRecipes) registry.add(r.name, r.make, RAILHEAD_SOUND_VERSION);
}

}  // namespace rh
