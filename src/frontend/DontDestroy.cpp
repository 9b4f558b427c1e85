/*
 * Asks the world to keep this component's object as soon as it is created.
 */
#include "frontend/DontDestroy.h"

#include "platform/engine/World.h"

void DontDestroy::onCreate() { world().keepAlive(gameObject()); }
