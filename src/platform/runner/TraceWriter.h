#pragma once
// Writes the trace: one JSON object per line every K frames, with the frame,
// the time, the scene, every registered variable, and the log lines written
// since the previous record.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace rh {

class World;

class TraceWriter {
 public:
  TraceWriter(const std::string& path, long every);
  ~TraceWriter();
  bool ok() const { return static_cast<bool>(out_); }
  // Called after every frame; writes on every K-th frame and on `force`.
  void afterFrame(const World& world, bool force = false);

 private:
  std::ofstream out_;
  long every_;
  uint64_t listener_;
  std::vector<LogLine> pending_;
};

}  // namespace rh
