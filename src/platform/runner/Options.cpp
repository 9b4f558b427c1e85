#include "platform/runner/Options.h"

#include <charconv>
#include <cstdlib>

namespace rh {
namespace {

bool toDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0';
}

bool toLong(const std::string& s, long& out) {
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string optionsUsage() {
  return "usage: railhead [--scene NAME] [--headless] [--frames N | --seconds S] [--dt SECONDS]\n"
         "                [--script FILE] [--trace FILE] [--trace-every K] [--prefs PATH] [--seed N]\n"
         "                [--screenshot FILE.png] [--size WxH] [--fullscreen] [--bench]\n";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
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
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--trace") {
      if (!value(o.trace)) return std::nullopt;
    } else if (a == "--prefs") {
      if (!value(o.prefs)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--frames") {
      long n;
      if (!value(v) || !toLong(v, n) || n < 0) {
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
      if (!value(v) || !toDouble(v, s) || s <= 0 || s > 1) {
        if (error.empty()) error = "--dt needs seconds in (0, 1], got '" + v + "'";
        return std::nullopt;
      }
      o.dt = s;
      o.fixedDt = true;
    } else if (a == "--trace-every") {
      long k;
      if (!value(v) || !toLong(v, k) || k < 1) {
        if (error.empty()) error = "--trace-every needs a whole number >= 1, got '" + v + "'";
        return std::nullopt;
      }
      o.traceEvery = k;
    } else if (a == "--seed") {
      long s;
      if (!value(v) || !toLong(v, s) || s < 0) {
        if (error.empty()) error = "--seed needs a whole number >= 0, got '" + v + "'";
        return std::nullopt;
      }
      o.seed = static_cast<unsigned>(s);
    } else if (a == "--size") {
      int w = 0, h = 0;
      if (!value(v) || std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64) {
        if (error.empty()) error = "--size needs WIDTHxHEIGHT, got '" + v + "'";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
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
  if (o.headless) o.fixedDt = true;
  return o;
}

}  // namespace rh
