#pragma once
// Sound devices on OpenAL Soft. The OpenAL headers stay in OpenAlBackend.cpp.
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace rh {

// The named output device (empty: the system's default). Null, with the
// reason in `error`, when it cannot be opened.
std::unique_ptr<AudioBackend> openOpenAlDevice(const std::string& deviceName, std::string* error);

// OpenAL Soft's loopback device: the full mixer, with no speaker behind it.
// With `realTime` it consumes the mix as time passes (a silent stand-in for a
// missing sound card: sources start, run and end on the clock); otherwise the
// mix moves on only through AudioBackend::render, which returns it.
std::unique_ptr<AudioBackend> openOpenAlLoopback(int sampleRate, bool realTime, std::string* error);

}  // namespace rh
