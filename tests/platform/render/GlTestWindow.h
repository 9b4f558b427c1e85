#pragma once
// The render tests' window: Mesa's software GL through SDL's offscreen driver
// when there is no display, with no vsync so frames run as fast as they draw.
#include <cstdlib>
#include <memory>

#include "platform/render/RenderSystem.h"

inline std::unique_ptr<rh::RenderSystem> openTestRenderSystem() {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  rh::WindowSettings ws;
  ws.vsync = false;
  return rh::RenderSystem::open(ws);
}
