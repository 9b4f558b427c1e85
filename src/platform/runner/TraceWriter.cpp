/*
 * Buffers log lines through a listener as they arrive. On a due or forced frame, it writes them
 * with the frame state and variables as one JSON line, then empties the buffer.
 */
#include "platform/runner/TraceWriter.h"

#include "platform/engine/Variables.h"
#include "platform/engine/World.h"

namespace rh {

TraceWriter::TraceWriter(const std::string& path, long every) : out_(path, std::ios::trunc), every_(every) {
  listener_ = Log::addListener([this](const LogLine& l) { pending_.push_back(l); });
}

TraceWriter::~TraceWriter() { Log::removeListener(listener_); }

void TraceWriter::afterFrame(const World& world, bool force) {
  const auto frame = world.time().frameCount;
  // Lines logged on skipped frames stay in pending_ for the next record.
  if (!force && frame % static_cast<uint64_t>(every_) != 0) return;
  nlohmann::json rec;
  rec["frame"] = frame;
  rec["t"] = world.time().unscaledTime;
  rec["scene"] = world.activeSceneName();
  rec["timeScale"] = world.time().timeScale;
  const nlohmann::json vars = Variables::global().snapshot();
  for (const auto& [k, v] : vars.items()) rec[k] = v;
  nlohmann::json log = nlohmann::json::array();
  for (const auto& l : pending_) log.push_back({{"level", logLevelName(l.level)}, {"text", l.text}});
  pending_.clear();
  rec["log"] = std::move(log);
  // The replace handler substitutes invalid UTF-8 in log text, where the default would throw.
  out_ << rec.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
}

}  // namespace rh
