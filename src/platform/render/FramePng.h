#pragma once
// Writes a frame read back from the GPU as a PNG (apart from the renderer so
// that its file needs no picture type of the assets module).
#include <cstdint>
#include <string>
#include <vector>

namespace rh {

// RGBA, top row first. False (with a warning in the log) when it cannot be written.
bool writeFramePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace rh
