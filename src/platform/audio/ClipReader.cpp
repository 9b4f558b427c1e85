/*
 * Reads 16-bit frames from the open file by absolute offset; readAll is one read over the whole
 * clip, and the descriptor closes with the object.
 */
#include "platform/audio/ClipReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace rh {

ClipReader::~ClipReader() { close(fd_); }

size_t ClipReader::read(size_t first, size_t count, int16_t* out) const {
  if (first >= shape_.frames) return 0;
  // Subtracting keeps the sum from overflowing: 50 frames asked from frame 90 of 100 become 10.
  count = std::min(count, shape_.frames - first);
  const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(shape_.channels);
  auto* dst = reinterpret_cast<char*>(out);
  size_t want = count * frameBytes, got = 0;
  // pread takes its own offset and moves no shared file position, so concurrent reads don't
  // disturb each other.
  const auto at = static_cast<off_t>(samplesAt_ + first * frameBytes);
  while (got < want) {
    const ssize_t n = pread(fd_, dst + got, want - got, at + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  // A trailing part of a frame is not counted: 10 bytes of stereo give 2 frames.
  return got / frameBytes;
}

bool ClipReader::readAll(AudioClipData& into) const {
  into.channels = shape_.channels;
  into.sampleRate = shape_.sampleRate;
  into.loopable = shape_.loopable;
  into.pcm.resize(shape_.frames * static_cast<size_t>(shape_.channels));
  if (read(0, shape_.frames, into.pcm.data()) == shape_.frames) return true;
  into.pcm.clear();
  return false;
}

}  // namespace rh
