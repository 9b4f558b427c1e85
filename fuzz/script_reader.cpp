// libFuzzer target: the scenario script reader with the interface's verbs and
// stand-ins of the same shape for the runner's own, from the bytes of a file
// to commands or a message with the file, the line and the reason.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/runner/Script.h"
#include "platform/runner/UiVerbs.h"

namespace {

rh::VerbTable& verbs() {
  static rh::World world;
  static rh::VerbTable table = [] {
    rh::VerbTable t;
    auto nothing = [](const rh::ScriptCommand&) -> std::optional<std::string> { return std::nullopt; };
    t.add("load", 1, 1, nothing);
    t.add("set", 2, -1, nothing);
    t.add("prefs", 3, -1, nothing);
    t.add("log", 1, -1, nothing);
    t.add("quit", 0, 0, nothing);
    rh::addUiVerbs(t, world);
    return t;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<rh::ScriptCommand> out;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto err = rh::parseScriptText("fuzz.txt", text, verbs(), out)) {
    // What the runner prints must be text, whatever the script held.
    for (unsigned char c : err->message())
      if (c < 0x20 || c == 0x7f) __builtin_trap();
    return 0;
  }
  double last = 0;
  for (const auto& c : out) {
    if (!(c.time >= last) || c.verb.empty()) __builtin_trap();  // finite, in order, each with its verb
    last = c.time;
  }
  return 0;
}
