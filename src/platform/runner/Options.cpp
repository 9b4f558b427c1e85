/*
 * Turns the command line into an Options value, or into a text that says why not. One pass from
 * left to right matches the arguments by name; an option with a value also takes the argument
 * after it and checks it before storing it. The first bad argument ends the pass. Rules that tie
 * options together run after it, so the order on the command line does not change them.
 */
#include "platform/runner/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace rh {
namespace {

// A finite number and nothing else: "nan", "inf" and "1e999" are refused.
bool toDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // strtod leaves `end` at the first character it did not use, so "12abc" fails on the 'a'. Empty
  // text needs its own test: it gives 0 with `end` on the terminator.
  return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

// from_chars reports a number too large for long. "1e3" reads as 1 and stops at the 'e', so the
// end test refuses it.
bool toLong(const std::string& s, long& out) {
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// WIDTHxHEIGHT, two whole numbers and nothing after them.
bool toSize(const std::string& s, int& w, int& h) {
  const char* end = s.data() + s.size();
  const auto [x, ec1] = std::from_chars(s.data(), end, w);
  // "1280x800" stops at the 'x', but "1280" stops at `end`, which must be tested before the
  // character is read.
  if (ec1 != std::errc() || x == end || *x != 'x') return false;
  const auto [p, ec2] = std::from_chars(x + 1, end, h);
  return ec2 == std::errc() && p == end;
}

}  // namespace

std::string optionsUsage() {
  return "usage: railhead [--scene NAME] [--headless] [--frames N | --seconds S] [--dt SECONDS]\n"
         "                [--script FILE] [--trace FILE] [--trace-every K] [--prefs PATH] [--seed N]\n"
         "                [--screenshot FILE.png] [--size WxH] [--fullscreen] [--fps N]\n"
         "                [--render-scale S] [--bench] [--runs N] [--frame-times FILE] [--check-levels]\n"
         "                [--autopilot] [--no-ads] [--gizmos]\n";
}

// `error` must be empty on entry: the range messages below are written only while it is. --help
// also returns nothing, with the usage in `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves `i` on as well, so the loop does not read the value as an option. The next argument is
    // taken whatever it looks like, even "--bench".
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = "option " + a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--bench") {
      o.bench = true;
    } else if (a == "--check-levels") {
      o.checkLevels = true;
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--no-ads") {
      o.noAds = true;
    } else if (a == "--gizmos") {
      o.gizmos = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--trace") {
      if (!value(o.trace)) return std::nullopt;
    } else if (a == "--prefs") {
      if (!value(o.prefs)) return std::nullopt;
      // An empty path would look the same as no --prefs at all.
      if (o.prefs.empty()) {
        error = "--prefs needs the path of the progress file, got an empty one";
        return std::nullopt;
      }
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--frames") {
      long n;
      if (!value(v) || !toLong(v, n) || n < 0) {
        // When the value is missing, value() has already given the reason, which must stay.
        if (error.empty()) error = "--frames needs a whole number >= 0, got '" + v + "'";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--seconds") {
      double s;
      if (!value(v) || !toDouble(v, s) || s < 0) {
        if (error.empty()) error = "--seconds needs a number >= 0, got '" + v + "'";
        return std::nullopt;
      }
      o.seconds = s;
    } else if (a == "--dt") {
      double s;
      // With 0 the simulated time would stand still and a run with --seconds would never reach its
      // end.
      if (!value(v) || !toDouble(v, s) || s <= 0 || s > 1) {
        if (error.empty()) error = "--dt needs seconds in (0, 1], got '" + v + "'";
        return std::nullopt;
      }
      o.dt = s;
      o.fixedDt = true;
    } else if (a == "--trace-every") {
      long k;
      // The run loop takes the frame count modulo this value, so 0 must not get through.
      if (!value(v) || !toLong(v, k) || k < 1) {
        if (error.empty()) error = "--trace-every needs a whole number >= 1, got '" + v + "'";
        return std::nullopt;
      }
      o.traceEvery = k;
    } else if (a == "--runs") {
      long n;
      if (!value(v) || !toLong(v, n) || n < 1 || n > 20) {
        if (error.empty()) error = "--runs needs a whole number from 1 to 20, got '" + v + "'";
        return std::nullopt;
      }
      o.runs = static_cast<int>(n);
    } else if (a == "--frame-times") {
      if (!value(o.frameTimes)) return std::nullopt;
    } else if (a == "--seed") {
      long s;
      if (!value(v) || !toLong(v, s) || s < 0) {
        if (error.empty()) error = "--seed needs a whole number >= 0, got '" + v + "'";
        return std::nullopt;
      }
      o.seed = static_cast<unsigned>(s);
    } else if (a == "--size") {
      int w = 0, h = 0;
      if (!value(v) || !toSize(v, w, h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
        if (error.empty()) error = "--size needs WIDTHxHEIGHT, each 64 to 16384, got '" + v + "'";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
    } else if (a == "--fps") {
      long n;
      if (!value(v) || !toLong(v, n) || n < 0 || n > 1000) {
        if (error.empty()) error = "--fps needs frames a second from 0 (no cap) to 1000, got '" + v + "'";
        return std::nullopt;
      }
      // 0 is stored, not left unset: App stops waiting for the display once `fps` holds a value,
      // and sets a period only above 0, such as 1 / 50 = 0.02 s.
      o.fps = static_cast<int>(n);
    } else if (a == "--render-scale") {
      double k;
      if (!value(v) || !toDouble(v, k) || !(k == 0 || (k >= 0.5 && k <= 1))) {
        if (error.empty()) error = "--render-scale needs 0.5 to 1, or 0 to choose it from the frame time, got '" + v + "'";
        return std::nullopt;
      }
      o.renderScale = k;
    } else if (a == "--help" || a == "-h") {
      error = optionsUsage();
      return std::nullopt;
    } else {
      error = "unknown option '" + a + "'\n" + optionsUsage();
      return std::nullopt;
    }
  }
  if (o.frames && o.seconds) {
    error = "--frames and --seconds cannot be used together";
    return std::nullopt;
  }
  // Fixes the step with or without --dt; without it the step stays at 1/60 s.
  if (o.headless) o.fixedDt = true;
  // A screenshot run with no end of its own takes its picture once the scene
  // has settled.
  if (!o.screenshot.empty() && !o.frames && !o.seconds) o.seconds = kScreenshotSettleSeconds;
  return o;
}

}  // namespace rh
