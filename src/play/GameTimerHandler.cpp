#include "play/GameTimerHandler.h"

#include "platform/engine/Singleton.h"

GameTimerHandler* GameTimerHandler::Instance() { return rh::InstanceOf<GameTimerHandler>::get(); }
