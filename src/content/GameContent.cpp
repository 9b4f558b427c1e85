/*
 * Runs both registrations under one once flag, so callers on other threads wait until they finish.
 */
#include "content/GameContent.h"

#include <mutex>

#include "content/sound/SoundRecipes.h"
#include "content/sprites/SpriteRecipes.h"

namespace rh {

void registerGameContent() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerSoundClips();
    registerSprites();
  });
}

}  // namespace rh
