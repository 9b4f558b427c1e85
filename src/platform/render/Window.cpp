/*
 * Opens the SDL window with its OpenGL 3.3 core context and turns SDL's events into calls on the
 * world and the input. open() starts video, creates the window and context and then the gamepad
 * subsystem, and reports failure through its error string. After that pumpEvents drains the event
 * queue, scaling positions to drawable pixels and translating keys, buttons and axes into names.
 * The list of open pads is shared between the event loop, which fills and empties it, and the
 * naming of numbered pads, which relies on its order.
 */
#include "platform/render/Window.h"

#include <SDL2/SDL.h>

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <epoxy/gl.h>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"

#if defined(__SANITIZE_ADDRESS__)
// Mesa's software rasteriser allocates from its JIT-compiled code and the X
// client libraries keep a buffer or two until exit; the leak checker cannot
// trace either to a library. Our own allocations are C++ ones and stay checked.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:__interceptor_realloc\nleak:__interceptor_calloc\nleak:libdbus-1.so\n";
}
// Keeps the list of matched suppressions out of the program's output at exit.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace rh {

// An empty result means the key has no name here, and pumpEvents then feeds nothing for it.
std::string Window::keyName(int code) {
  struct Named {
    SDL_Keycode key;
    const char* name;
  };
  // The keypad's Enter shares the name \"Return\" with the main key, so input cannot tell the two
  // apart, whereas left and right modifiers stay separate.
  static constexpr Named kNames[] = {
      {SDLK_SPACE, "Space"},        {SDLK_RETURN, "Return"},      {SDLK_KP_ENTER, "Return"},
      {SDLK_ESCAPE, "Escape"},      {SDLK_TAB, "Tab"},            {SDLK_BACKSPACE, "Backspace"},
      {SDLK_DELETE, "Delete"},      {SDLK_INSERT, "Insert"},      {SDLK_HOME, "Home"},
      {SDLK_END, "End"},            {SDLK_PAGEUP, "PageUp"},      {SDLK_PAGEDOWN, "PageDown"},
      {SDLK_UP, "Up"},              {SDLK_DOWN, "Down"},          {SDLK_LEFT, "Left"},
      {SDLK_RIGHT, "Right"},        {SDLK_LSHIFT, "Left Shift"},  {SDLK_RSHIFT, "Right Shift"},
      {SDLK_LCTRL, "Left Ctrl"},    {SDLK_RCTRL, "Right Ctrl"},   {SDLK_LALT, "Left Alt"},
      {SDLK_RALT, "Right Alt"},     {SDLK_MINUS, "-"},            {SDLK_EQUALS, "="},
      {SDLK_COMMA, ","},            {SDLK_PERIOD, "."},           {SDLK_SLASH, "/"},
      {SDLK_F1, "F1"},              {SDLK_F2, "F2"},              {SDLK_F3, "F3"},
      {SDLK_F4, "F4"},              {SDLK_F5, "F5"},              {SDLK_F6, "F6"},
      {SDLK_F7, "F7"},              {SDLK_F8, "F8"},              {SDLK_F9, "F9"},
      {SDLK_F10, "F10"},            {SDLK_F11, "F11"},            {SDLK_F12, "F12"},
      {SDLK_AC_BACK, "Back"},  // a phone's system back key
  };
  // SDL's codes for letters are their lower-case ASCII values, so 97 becomes \"A\"; digits are
  // likewise their own characters.
  if (code >= SDLK_a && code <= SDLK_z) return std::string(1, static_cast<char>(std::toupper(code)));
  if (code >= SDLK_0 && code <= SDLK_9) return std::string(1, static_cast<char>(code));
  for (const Named& n : kNames)
    if (n.key == code) return n.name;
  return {};
}

// Buttons not listed, such as the stick clicks, give an empty name and are dropped by the event
// loop.
std::string Window::padButtonName(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "Pad A";
    case SDL_CONTROLLER_BUTTON_B: return "Pad B";
    case SDL_CONTROLLER_BUTTON_X: return "Pad X";
    case SDL_CONTROLLER_BUTTON_Y: return "Pad Y";
    case SDL_CONTROLLER_BUTTON_BACK: return "Pad Back";
    case SDL_CONTROLLER_BUTTON_START: return "Pad Start";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "Pad LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "Pad RB";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Pad Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Pad Down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Pad Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Pad Right";
    default: return {};
  }
}

// Only the left stick and the triggers have names, so motion of the right stick is not passed on.
std::string Window::padAxisName(int axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return "Pad LeftX";
    case SDL_CONTROLLER_AXIS_LEFTY: return "Pad LeftY";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "Pad LT";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "Pad RT";
    default: return {};
  }
}

// Puts the pad's place in openPads_, counted from 1, into the name: for the second open pad \"Pad
// A\" becomes \"Pad2 A\". The number is a position and not an identity, so when an earlier pad is
// removed the later ones move down by one. An unknown pad, or a name that does not begin with
// \"Pad\", gives an empty string.
std::string Window::numberedPad(int instanceId, const std::string& name) const {
  const void* pad = SDL_GameControllerFromInstanceID(instanceId);
  const auto it = std::find(openPads_.begin(), openPads_.end(), pad);
  if (!pad || it == openPads_.end() || name.compare(0, 3, "Pad") != 0) return {};
  return "Pad" + std::to_string(it - openPads_.begin() + 1) + name.substr(3);
}

namespace {

// A variable that is set but empty counts as unset.
bool isSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Shrinks a window that would not fit the usable desktop (the screen less its
// panels and the window's frame), keeping its shape.
void fitToDesktop(SDL_Window* window, int width, int height) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &usable) != 0 || usable.w <= 0 || usable.h <= 0)
    return;
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
  // The tighter direction decides. A 1600x1000 window on a usable area of 1280x780 with a 30 pixel
  // title bar gets min(1280/1600, 750/1000) = 0.75 and opens at 1200x750. The leading 1.0 means a
  // window is never enlarged.
  const double scale = std::min({1.0, static_cast<double>(usable.w - left - right) / width,
                                 static_cast<double>(usable.h - top - bottom) / height});
  if (scale >= 1.0) return;
  // The floor of 64 pixels wins over the shape when the scale would make a side smaller.
  const int w = std::max(64, static_cast<int>(width * scale)), h = std::max(64, static_cast<int>(height * scale));
  SDL_SetWindowSize(window, w, h);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  Log::info("window: " + std::to_string(width) + "x" + std::to_string(height) + " does not fit the desktop (" +
            std::to_string(usable.w) + "x" + std::to_string(usable.h) + "); opened at " + std::to_string(w) + "x" +
            std::to_string(h));
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowSettings& settings, std::string& error) {
  // Set before SDL starts: fingers and the mouse each report once, as themselves.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Left to itself SDL falls back to its offscreen driver when there is no
  // display, and the game would run where nobody can see it.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // Naming the offscreen driver in the environment is consent enough, even when the settings do
  // not allow it.
  const bool offscreenAsked = asked && std::string(asked) == "offscreen";
  const bool offscreenAllowed = offscreenAsked || settings.offscreenWithoutDisplay;
  const bool display = isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
  if (!isSet("SDL_VIDEODRIVER") && !display && settings.offscreenWithoutDisplay)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  const std::string noDisplay =
      "there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset or cannot be reached); run "
      "with --headless to play without a window, or with SDL_VIDEODRIVER=offscreen to draw off screen";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // SDL's own message is used when a display or a driver was named, since the cause then lies
    // elsewhere; otherwise the advice about displays is more use.
    error = display || isSet("SDL_VIDEODRIVER") ? std::string("SDL video cannot start: ") + SDL_GetError() : noDisplay;
    return nullptr;
  }
  // SDL may start successfully on its offscreen driver by its own choice, so success alone does
  // not prove that there is a screen.
  if (std::string(SDL_GetCurrentVideoDriver()) == "offscreen" && !offscreenAllowed) {
    error = noDisplay;
    // No Window exists yet whose destructor could do this.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // The attributes must be set before the window is created, because its pixel format is chosen
  // from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Frames on a screen are drawn straight into the window (RenderSystem).
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<Window> w(new Window());
  w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                settings.height, flags);
  if (!w->window_) {
    error = std::string("the window cannot be opened: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Set before the steps below, as both the fitting to the desktop and the start of the gamepads
  // depend on it.
  w->onScreen_ = std::string(SDL_GetCurrentVideoDriver()) != "offscreen";
  // An off-screen frame is exactly the size asked for (screenshots).
  if (w->onScreen_ && !settings.fullscreen) fitToDesktop(w->window_, settings.width, settings.height);
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;  // the destructor closes the window
  }
  // epoxy gives the version as ten times the major number plus the minor, so 3.3 is 33 and 21 is
  // reported as 2.1. The query needs a current context, which SDL_GL_CreateContext has just
  // provided.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
            " is too old; 3.3 is needed";
    return nullptr;
  }
  // Mesa's software rasteriser allocates and frees vertex buffers of several
  // megabytes for every large draw. Left to its defaults, glibc hands that
  // memory back to the kernel each time and the next frame faults it all in
  // again, which costs more than drawing the triangles.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  // Blocks under 32 MiB now come from the heap, and up to 256 MiB of free memory at its top is
  // kept. Both settings are needed: without this one the heap would still be trimmed after large
  // frees.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  // True only if vsync was asked for and the driver accepted it.
  w->vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
  // Said outright, because the interval a new context starts with is up to the driver.
  if (!settings.vsync) SDL_GL_SetSwapInterval(0);
  SDL_EnableScreenSaver();
  // Pads are a bonus: a machine without the subsystem plays on keys and touch.
  // Nobody plays an off-screen window, and its runs (tests, screenshots) are
  // better off without the subsystem's device threads.
  if (w->onScreen_) {
    // Remembered so that the destructor stops the subsystem only if it was started.
    w->pads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!w->pads_) Log::warning(std::string("gamepads are not available: ") + SDL_GetError());
  }
  Log::info(std::string("window: ") + SDL_GetCurrentVideoDriver() + ", OpenGL " +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return w;
}

// Also runs when open() gives up halfway, so the context and window may be null. The context goes
// before the window it belongs to.
Window::~Window() {
  if (awake_) SDL_EnableScreenSaver();
  if (context_) SDL_GL_DeleteContext(context_);
  // Pads are closed while their subsystem is still up.
  for (void* pad : openPads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  if (pads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::refreshRate() const {
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  // SDL reports a rate of 0 when it does not know it, so callers get 60 and can divide by the
  // result.
  return 60;
}

Vec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// The desktop flag includes the bit of ordinary fullscreen, so this test is true for either mode.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::setFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

void Window::followKeepAwake(const World& world) {
  // SDL is called only when the world's wish changes, so this is cheap to call repeatedly.
  if (world.keepScreenAwake() == awake_) return;
  awake_ = world.keepScreenAwake();
  if (awake_)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

// Handles everything queued and returns without waiting for more. With a null input, quitting, F11
// and the opening and closing of pads still work; the rest is discarded.
void Window::pumpEvents(World& world, Input* input) {
  // The two sizes differ on high-density screens: an 800x600 window with a 1600x1200 drawable
  // gives a factor of 2, so a click at (100, 50) arrives as (200, 100). A window of zero size uses
  // a factor of 1 instead of dividing by zero.
  const Vec2 drawable = drawableSize(), win = windowSize();
  // Mouse positions come in window coordinates; the game works in drawable pixels.
  const Vec2 toPixels{win.x > 0 ? drawable.x / win.x : 1.f, win.y > 0 ? drawable.y / win.y : 1.f};
  if (input) input->setScreenSize(drawable.x, drawable.y);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        world.requestQuit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) world.requestQuit();
        // Releases that happen while another window has the focus may not arrive here, and the
        // keys would otherwise stay held.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input) input->releaseAll();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && input) {
          const Vec2 d = drawableSize();
          input->setScreenSize(d.x, d.y);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        // Repeats are excluded, or holding F11 would flip the mode back and forth. The press goes
        // on to the input as well.
        if (down && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) setFullscreen(!fullscreen());
        if (e.key.repeat || !input) break;
        const std::string name = keyName(e.key.keysym.sym);
        if (!name.empty()) input->feedKey(name, down);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Mouse events that SDL makes up from touches carry this id; the finger events already
        // report them.
        if (!input || e.button.which == SDL_TOUCH_MOUSEID) break;
        // The input's numbers differ from SDL's order: right is 1 and middle is 2. Further buttons
        // become -1 and are dropped.
        const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                           : e.button.button == SDL_BUTTON_RIGHT ? 1
                           : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                  : -1;
        if (button >= 0)
          input->feedMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(e.button.x) * toPixels.x,
                                 static_cast<float>(e.button.y) * toPixels.y);
        break;
      }
      case SDL_MOUSEMOTION:
        if (input && e.motion.which != SDL_TOUCH_MOUSEID)
          input->feedMouseMove(static_cast<float>(e.motion.x) * toPixels.x, static_cast<float>(e.motion.y) * toPixels.y);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (!input) break;
        input->setTouchScreen(true);
        const TouchAction action = e.type == SDL_FINGERDOWN   ? TouchAction::Down
                                   : e.type == SDL_FINGERUP   ? TouchAction::Up
                                                              : TouchAction::Move;
        // Finger positions come as fractions of the window.
        input->feedTouch(static_cast<int64_t>(e.tfinger.fingerId), action, e.tfinger.x * drawable.x,
                         e.tfinger.y * drawable.y);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // In this event, which is a device index, while in the other pad events it is an instance
        // id. SDL also sends it for pads already connected at the start, so no separate scan is
        // needed.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          openPads_.push_back(pad);
          Log::info(std::string("gamepad: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed"));
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED: {
        SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
        auto it = std::find(openPads_.begin(), openPads_.end(), static_cast<void*>(gone));
        // A pad that could not be opened is not in the list, so there is nothing to close.
        if (it != openPads_.end()) {
          SDL_GameControllerClose(gone);
          openPads_.erase(it);
        }
        // A pad pulled out mid-press lets go of everything it held.
        if (input) input->releaseAll();
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const std::string name = padButtonName(e.cbutton.button);
        if (!input || name.empty()) break;
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        // Each press is fed under the shared name and under the numbered one, so a binding can
        // answer to any pad or to a particular one.
        input->feedKey(name, down);
        if (const std::string own = numberedPad(e.cbutton.which, name); !own.empty()) input->feedKey(own, down);
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        const std::string name = padAxisName(e.caxis.axis);
        if (!input || name.empty()) break;
        // The raw range is -32768 to 32767, so the positive end is exactly 1 and the negative end
        // about -1.00003. No dead zone is applied here.
        const float value = static_cast<float>(e.caxis.value) / 32767.f;
        input->feedAxis(name, value);
        if (const std::string own = numberedPad(e.caxis.which, name); !own.empty()) input->feedAxis(own, value);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace rh
