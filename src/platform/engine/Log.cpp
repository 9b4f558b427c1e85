/*
 * Sends each log line to stderr, when echo is on, and then to the listeners. The level shortcuts
 * all go through write, and one shared state holds the logger, the echo flag and the listener
 * list. LogCapture is itself a listener: it registers on construction, answers queries from the
 * lines it stored, and unregisters on destruction.
 */
#include "platform/engine/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace rh {
namespace {

struct LogState {
  std::vector<std::pair<uint64_t, Log::Listener>> listeners;
  uint64_t nextId = 1;
  bool echo = true;
  std::shared_ptr<spdlog::logger> logger;

  LogState() {
    logger = spdlog::stderr_color_st("railhead");
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    logger->set_level(spdlog::level::info);
  }
};

// Built on first use, so logging also works from another file's static initializer, and the logger
// name is registered with spdlog just once.
LogState& state() {
  static LogState s;
  return s;
}

}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = state();
  if (s.echo) {
    const auto lvl = level == LogLevel::Info ? spdlog::level::info
                     : level == LogLevel::Warning ? spdlog::level::warn
                                                  : spdlog::level::err;
    // The text is passed as an argument, not as the format string, so braces in it print as they
    // are.
    s.logger->log(lvl, "{}", text);
  }
  const LogLine line{level, std::string(text)};
  // A listener may remove itself while being called: iterate over a copy.
  const auto listeners = s.listeners;
  // A listener removed during this pass still gets this line; one added during it starts with the
  // next.
  for (const auto& [id, fn] : listeners) fn(line);
}

uint64_t Log::addListener(Listener listener) {
  LogState& s = state();
  s.listeners.emplace_back(s.nextId, std::move(listener));
  return s.nextId++;
}

void Log::removeListener(uint64_t id) {
  auto& l = state().listeners;
  l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& p) { return p.first == id; }), l.end());
}

void Log::setEchoToStderr(bool echo) { state().echo = echo; }

LogCapture::LogCapture() {
  // The listener holds a pointer to this object, so it must be off the list before the object
  // dies.
  id_ = Log::addListener([this](const LogLine& l) { lines_.push_back(l); });
}

LogCapture::~LogCapture() { Log::removeListener(id_); }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

bool LogCapture::containsPrefix(std::string_view prefix) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return std::string_view(l.text).substr(0, prefix.size()) == prefix; });
}

size_t LogCapture::count(std::string_view text) const {
  return static_cast<size_t>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

std::vector<std::string> LogCapture::texts() const {
  std::vector<std::string> out;
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

}  // namespace rh
