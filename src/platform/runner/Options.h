#pragma once
// Command-line options of the game binary.
#include <optional>
#include <string>
#include <vector>

namespace rh {

// Simulated seconds a screenshot run waits for its picture by default.
constexpr double kScreenshotSettleSeconds = 3.0;

struct Options {
  bool headless = false;           // no window, no sound; everything else the same
  std::string scene;               // scene to load after the first scene
  std::optional<long> frames;      // stop after N frames
  std::optional<double> seconds;   // stop after S seconds of unscaled simulated time
  double dt = 1.0 / 60.0;          // fixed frame time in headless/deterministic runs
  bool fixedDt = false;            // --dt given, or headless: frames advance by exactly dt
  std::string script;              // --script FILE
  std::string trace;               // --trace FILE (JSON lines)
  long traceEvery = 1;             // --trace-every K
  std::string prefs;               // --prefs PATH (else the player's data directory)
  unsigned seed = 1;               // --seed N
  std::string screenshot;          // --screenshot FILE.png: render, save the last frame, exit
                                   // (after kScreenshotSettleSeconds unless --frames or --seconds)
  bool bench = false;              // --bench: run the built-in benchmark and print figures
  // --runs N: a headless --bench drives its scene N times, each in a process
  // of its own started the same way, and also gives each frame's least time
  // of the N (what the machine did meanwhile falls on different frames).
  int runs = 1;
  std::string frameTimes;          // --frame-times FILE: a --bench writes each frame's times there
  bool checkLevels = false;        // --check-levels: read and build every level, print figures
  bool autopilot = false;          // --autopilot: the game drives itself through its controls
  int width = 1280, height = 800;  // --size WxH
  bool fullscreen = false;
  bool noAds = false;              // --no-ads: no advert is ever ready
  bool gizmos = false;             // --gizmos: start with the debug overlay shown
  // --fps N: frames a second at most for a windowed run, 0 for no cap. Unset:
  // the display's refresh rate, except for fixed-step and screenshot runs,
  // which draw as fast as they can.
  std::optional<int> fps;
  // --render-scale S: the 3D view's resolution against the window's, 0.5 to
  // 1, or 0 to choose it from the frame time. Unset: the "RenderScale"
  // preference (in percent) for a played run, else chosen; 1 for screenshots.
  std::optional<double> renderScale;
  std::vector<std::string> rest;   // unrecognised arguments, reported as errors
};

// Parses argv. On a bad argument returns nothing and fills `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
std::string optionsUsage();

}  // namespace rh
