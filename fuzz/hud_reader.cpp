// libFuzzer target: the interface layout reader (the HUD), from the bytes of a
// file to a layout built in a scratch world, or a message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/GameContent.h"
#include "content/ui/UiLayout.h"
#include "platform/engine/DataFile.h"
#include "platform/engine/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The layout names the game's sprites, which must be known to it.
  rh::registerGameContent();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto file = rh::DataFile::parse("hud.json", text, error);
  if (!file) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  rh::LogCapture quiet;  // the builder's warnings are expected here
  if (!UiLayout::check(*file, error) && error.empty()) __builtin_trap();
  return 0;
}
