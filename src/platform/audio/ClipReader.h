#pragma once
// A clip kept on disk, open for reading a piece at a time: a long piece of
// music is played from its file rather than held whole in memory. Made by
// ClipCache::open once the whole file checked out; the file stays open, so a
// newer one put in its place later changes nothing read here.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/assets/AudioClipData.h"

namespace rh {

class ClipReader {
 public:
  struct Shape {
    int channels = 1;
    int sampleRate = 0;
    size_t frames = 0;
    bool loopable = false;
  };
  // Takes `fd`, whose samples (16-bit, interleaved) start `samplesAt` bytes in.
  ClipReader(int fd, size_t samplesAt, Shape shape) : fd_(fd), samplesAt_(samplesAt), shape_(shape) {}
  ~ClipReader();
  ClipReader(const ClipReader&) = delete;
  ClipReader& operator=(const ClipReader&) = delete;

  const Shape& shape() const { return shape_; }
  // Up to `count` frames from frame `first` on into `out`; how many were read
  // (0 from the end on, or when the file cannot be read). Any thread may call it.
  size_t read(size_t first, size_t count, int16_t* out) const;
  // All of it, or nothing when the file cannot be read.
  bool readAll(AudioClipData& into) const;

 private:
  int fd_;
  size_t samplesAt_;
  Shape shape_;
};

}  // namespace rh
