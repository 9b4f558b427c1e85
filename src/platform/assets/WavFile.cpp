/*
 * Converts clips to 16-bit PCM WAVE bytes and back. Encoding writes a fixed 44-byte header and
 * then the samples; decoding walks the chunks, skips unknown ones and stops at the first sound
 * data. Numbers are handled byte by byte, lowest first, so the machine's own byte order does not
 * matter.
 */
#include "platform/assets/WavFile.h"

#include <cstring>
#include <fstream>

#include "platform/engine/Log.h"

namespace rh {

namespace {

void put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Copies exactly four characters, without the terminating zero.
void putTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

std::vector<uint8_t> encodeWav(const AudioClipData& clip) {
  const std::vector<int16_t>& pcm = clip.pcm;
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  const uint16_t channels = static_cast<uint16_t>(clip.channels);
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  putTag(b, "RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36.
  put32(b, 36 + dataBytes);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // integer PCM
  put16(b, channels);
  put32(b, static_cast<uint32_t>(clip.sampleRate));
  // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
  put32(b, static_cast<uint32_t>(clip.sampleRate) * channels * 2);
  put16(b, static_cast<uint16_t>(channels * 2));
  put16(b, 16);
  putTag(b, "data");
  put32(b, dataBytes);
  for (int16_t s : pcm) put16(b, static_cast<uint16_t>(s));
  return b;
}

bool writeWav(const std::string& path, const AudioClipData& clip) {
  const std::vector<uint8_t> bytes = encodeWav(clip);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (f) f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) {
    Log::warning("Could not write the sound file " + path);
    return false;
  }
  return true;
}

std::optional<AudioClipData> decodeWav(const std::vector<uint8_t>& bytes, std::string* error) {
  const uint8_t* d = bytes.data();
  if (bytes.size() < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
    fail(error, "not a RIFF WAVE file");
    return std::nullopt;
  }
  int channels = 0, rate = 0, bits = 0;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint32_t size = get32(d + pos + 4);
    const uint8_t* body = d + pos + 8;
    // The loop condition keeps this subtraction from going below zero, and comparing this way
    // avoids adding a huge size to pos.
    if (size > bytes.size() - pos - 8) {
      fail(error, "a chunk runs past the end of the file");
      return std::nullopt;
    }
    if (std::memcmp(d + pos, "fmt ", 4) == 0) {
      // The fields read below reach up to byte 15 of the body, hence the minimum of 16.
      if (size < 16 || get16(body) != 1) {
        fail(error, "only integer PCM is supported");
        return std::nullopt;
      }
      channels = get16(body + 2);
      rate = static_cast<int>(get32(body + 4));
      bits = get16(body + 14);
    } else if (std::memcmp(d + pos, "data", 4) == 0) {
      // bits is still 0 if no format chunk came before the data, so that order is refused here
      // too.
      if (bits != 16 || channels < 1 || channels > 2 || rate <= 0) {
        fail(error, "only 16-bit mono or stereo PCM is supported");
        return std::nullopt;
      }
      // An odd last byte is dropped: 5 bytes give 2 samples.
      std::vector<int16_t> pcm(size / 2);
      for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(get16(body + 2 * i));
      return AudioClipData::fromPcm16("", rate, channels, pcm);
    }
    // Chunks are padded to an even length, so a size of 5 moves on by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }
  fail(error, "no sound data in the file");
  return std::nullopt;
}

}  // namespace rh
