#pragma once
// The render tests' window: Mesa's software GL through SDL's offscreen driver
// when there is no display, with no vsync so frames run as fast as they draw,
// and every frame kept so it can be read back.
#include <cstdlib>
#include <memory>

#include "platform/render/RenderSystem.h"

inline std::unique_ptr<rh::RenderSystem> openTestRenderSystem() {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  rh::WindowSettings ws;
  ws.vsync = false;
  auto render = rh::RenderSystem::open(ws);
  if (render) render->keepFrames(true);
  return render;
}
