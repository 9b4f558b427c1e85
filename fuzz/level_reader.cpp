// libFuzzer target: the level reader, from the bytes of a file to a laid-out
// level or a message. Anything else (a crash, a hang, a sanitizer report) is
// a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/level/LevelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!LevelLoader::parse("fuzz.json", text, error) && error.empty()) __builtin_trap();  // a refusal says why
  return 0;
}
