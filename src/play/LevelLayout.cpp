/*
 * Gives access to the level's layout through the engine's singleton lookup.
 */
#include "play/LevelLayout.h"

#include "platform/engine/Singleton.h"

LevelLayout* LevelLayout::Instance() { return rh::InstanceOf<LevelLayout>::get(); }
