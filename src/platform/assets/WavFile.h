#pragma once
// RIFF WAVE files, 16-bit PCM: for looking at the synthesized sounds with
// outside tools and for loading sounds saved that way.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/AudioClipData.h"

namespace rh {

std::vector<uint8_t> encodeWav(const AudioClipData& clip);
// False (and a warning in the log) when the file cannot be written.
bool writeWav(const std::string& path, const AudioClipData& clip);

// Reads 16-bit PCM WAVE data. On failure returns nothing and, when `error` is
// given, says what was wrong.
std::optional<AudioClipData> decodeWav(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

}  // namespace rh
