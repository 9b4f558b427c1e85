#pragma once
// The game's window on SDL2 with an OpenGL 3.3 core context (through
// libepoxy, so it works on GLX and EGL alike, also with
// SDL_VIDEODRIVER=offscreen and no X server).
//
// Its events feed the input module: keys by name, mouse buttons and fingers in
// drawable pixels (origin top-left, +y down). SDL's own mouse-from-touch and
// touch-from-mouse copies are switched off, so no press counts twice. F11
// toggles fullscreen; closing the window asks the world to quit.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

struct SDL_Window;

namespace rh {

class Input;
class World;

struct WindowSettings {
  std::string title = "Railhead";
  int width = 1280, height = 800;  // window size, in screen coordinates
  bool fullscreen = false;
  bool vsync = true;
  // With no display, draw off screen rather than refuse to start: for runs
  // that only take pictures. SDL_VIDEODRIVER=offscreen asks for it as well.
  bool offscreenWithoutDisplay = false;
};

class Window {
 public:
  // Null, with the reason in `error`, when SDL video or a GL 3.3 core context
  // cannot be had, or when there is no display and off-screen drawing was not
  // asked for. A window on a screen is at most the usable desktop size,
  // keeping the asked-for shape.
  static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // In pixels: larger than the window size on high-DPI screens.
  Vec2 drawableSize() const;
  Vec2 windowSize() const;
  bool fullscreen() const;
  void setFullscreen(bool on);
  // False for SDL's offscreen driver: such a window is never on a screen.
  bool isOnScreen() const { return onScreen_; }
  // The refresh rate of the window's display, 60 where the driver does not say.
  int refreshRate() const;
  // Whether swaps wait for the display (the driver took the swap interval).
  bool vsync() const { return vsync_; }

  // Hands the queued events to `input` (may be null) and the world.
  void pumpEvents(World& world, Input* input);
  // The screen may sleep unless the world keeps it awake.
  void followKeepAwake(const World& world);
  void swap();

  // The input module's name for an SDL key code; empty for keys it has no name for.
  static std::string keyName(int sdlKeycode);
  // The input module's names for a game controller button and axis; empty
  // for ones it has no name for.
  static std::string padButtonName(int sdlButton);
  static std::string padAxisName(int sdlAxis);

 private:
  // `name` ("Pad A") under the number of the pad with that SDL instance id
  // ("Pad2 A"); empty for a pad not open.
  std::string numberedPad(int instanceId, const std::string& name) const;
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool awake_ = false;
  bool onScreen_ = true;
  bool vsync_ = false;
  bool pads_ = false;          // the game controller subsystem is up
  std::vector<void*> openPads_;  // SDL_GameController*, one per pad plugged in
};

}  // namespace rh
