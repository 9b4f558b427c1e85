/*
 * Logs the requested camera index; no camera or field is changed.
 */
#include "cameras/CameraChangerHandler.h"

#include <string>

#include "platform/engine/Log.h"

void CameraChangerHandler::RequestToSwitchCamera(int cIndex) {
  rh::Log::info("RequestToSwitchCamera :" + std::to_string(cIndex));
}
