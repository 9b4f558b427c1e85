#pragma once
// Runs the real game binary headless and reads what it wrote.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

namespace e2e {

struct Run {
  int exitCode = -1;
  std::string output;                      // stdout and stderr
  std::vector<nlohmann::json> trace;       // one record per line
  // Every log text in the trace, in order.
  std::vector<std::string> logTexts() const {
    std::vector<std::string> out;
    for (const auto& r : trace)
      for (const auto& l : r["log"]) out.push_back(l["text"]);
    return out;
  }
};

// One folder per test process, removed with everything in it when the process ends.
inline std::filesystem::path tempDir() {
  static const struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("railhead-e2e-" + std::to_string(::getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } folder;
  return folder.path;
}

// `args` are appended to the binary; the trace file is added when `tracePath` is given;
// `env` ("NAME=value ...") is set for the run.
inline Run runGame(const std::string& args, const std::string& tracePath = "", const std::string& env = "") {
  Run r;
  std::string cmd = "ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy " + env + " " + RAILHEAD_BINARY + " " + args;
  // Never touch the player's own progress file.
  if (args.find("--prefs") == std::string::npos) cmd += " --prefs " + (tempDir() / "prefs.db").string();
  if (!tracePath.empty()) cmd += " --trace " + tracePath;
  cmd += " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!tracePath.empty()) {
    std::ifstream f(tracePath);
    std::string line;
    while (std::getline(f, line))
      if (!line.empty()) r.trace.push_back(nlohmann::json::parse(line));
  }
  return r;
}

inline std::string writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
  return path.string();
}

}  // namespace e2e
