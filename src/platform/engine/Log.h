#pragma once
// The game's log: info, warning and error lines on stderr with level and time.
// Listeners see every line (the trace writer and tests use this).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

const char* logLevelName(LogLevel level);

class Log {
 public:
  using Listener = std::function<void(const LogLine&)>;

  static void info(std::string_view text);
  static void warning(std::string_view text);
  static void error(std::string_view text);
  static void write(LogLevel level, std::string_view text);

  // Returns an id for removeListener. Listeners are called in the order added.
  static uint64_t addListener(Listener listener);
  static void removeListener(uint64_t id);
  // Silences stderr (the listeners still run); benchmarks and noisy tests use it.
  static void setEchoToStderr(bool echo);
};

// Collects every log line written while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool contains(std::string_view text) const;  // an exact line
  bool containsPrefix(std::string_view prefix) const;
  size_t count(std::string_view text) const;
  std::vector<std::string> texts() const;
  void clear() { lines_.clear(); }

 private:
  uint64_t id_;
  std::vector<LogLine> lines_;
};

}  // namespace rh
