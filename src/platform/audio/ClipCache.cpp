/*
 * Keeps made clips on disk, one file per name and version: a header, the 16-bit samples, then a
 * checksum over both. Storing writes a temporary file, renames it into place and clears out older
 * files of the same clip. Opening checks the header, the exact size and the checksum before
 * handing out a reader, and loading reads all samples through such a reader. A file that fails a
 * check counts as not cached.
 */
#include "platform/audio/ClipCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace rh {
namespace {

namespace fs = std::filesystem;

// Bumped whenever the layout below changes.
constexpr char kMagic[8] = {'R', 'H', 'C', 'L', 'I', 'P', '\0', '\1'};
// Ten minutes of stereo: no clip of the game comes near it, so a larger count is damage.
constexpr uint64_t kMostSamples = 10ull * 60 * 192000 * 2;

#pragma pack(push, 1)
// Written and read as raw bytes, so packing fixes it at 40 bytes and the numbers are in the
// machine's own byte order. `samples` counts single values over all channels, not frames: 500
// stereo frames are 1000 samples.
struct Header {
  char magic[8];
  uint64_t key;
  uint32_t sampleRate;
  uint32_t channels;
  uint32_t loopable;
  uint32_t reserved;
  uint64_t samples;
};
#pragma pack(pop)

// Passing an earlier result as `h` continues that hash, so data hashed in pieces gives the same
// value as data hashed whole. open() and store() depend on this to agree on the checksum.
uint64_t fnv1a(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// The magic goes in first, so changing the layout number also changes every key and file name.
uint64_t keyOf(const std::string& name, const std::string& version) {
  uint64_t h = fnv1a(kMagic, sizeof kMagic);
  h = fnv1a(name.data(), name.size() + 1, h);  // the terminator keeps "ab"+"c" apart from "a"+"bc"
  return fnv1a(version.data(), version.size(), h);
}

// Names become file names: anything but letters, digits, '-' and '_' turns into '_'.
std::string fileStem(const std::string& name) {
  std::string out = name.empty() ? "_" : name;
  // The cast matters: std::isalnum is undefined for the negative values a plain char can have.
  for (char& c : out)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) c = '_';
  return out;
}

// "<stem><16 hex digits>.clip", or that followed by ".part...": a file of the
// clip whose file names start with `stem`, of whatever version.
bool ofThisName(const std::string& file, const std::string& stem) {
  // 21 is 16 hex digits plus the five characters of ".clip"; checking it first keeps the loop
  // below inside the string. With stem "rain-", the file "rain-heavy-<digits>.clip" is turned
  // down, because 'h' is no hex digit.
  if (file.rfind(stem, 0) != 0 || file.size() < stem.size() + 21) return false;
  for (size_t i = stem.size(); i < stem.size() + 16; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(file[i]))) return false;
  const std::string rest = file.substr(stem.size() + 16);
  return rest == ".clip" || rest.rfind(".clip.part", 0) == 0;
}

std::string hex(uint64_t v) {
  // Sixteen digits and the terminator. Padding with zeros keeps the width fixed, which
  // ofThisName() counts on.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

}  // namespace

std::string ClipCache::defaultFolder() {
  // Only an absolute path is accepted; an unset, empty or relative one falls through to HOME, and
  // failing that the empty result means no cache.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/railhead/sounds";
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::string(home) + "/.cache/railhead/sounds";
  return {};
}

std::string ClipCache::pathFor(const std::string& name, const std::string& version) const {
  if (folder_.empty()) return {};
  return folder_ + "/" + fileStem(name) + "-" + hex(keyOf(name, version)) + ".clip";
}

std::unique_ptr<ClipReader> ClipCache::open(const std::string& name, const std::string& version) const {
  const std::string path = pathFor(name, version);
  if (path.empty()) return nullptr;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // Every failed check inside returns null, so the descriptor is closed in one place after the
  // lambda. On success it stays open for the reader.
  auto reader = [&]() -> std::unique_ptr<ClipReader> {
    Header h{};
    if (pread(fd, &h, sizeof h, 0) != static_cast<ssize_t>(sizeof h)) return nullptr;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != keyOf(name, version)) return nullptr;
    // Limiting the sample count here keeps the size computed below from overflowing, and checking
    // the channels first keeps the remainder from dividing by zero.
    if (h.samples == 0 || h.samples > kMostSamples || (h.channels != 1 && h.channels != 2) ||
        h.samples % h.channels != 0 || h.loopable > 1)
      return nullptr;
    struct stat st {};
    // Header, samples and checksum: 1000 samples give 40 + 2000 + 8 = 2048 bytes. A file of any
    // other length is refused.
    const uint64_t size = sizeof h + h.samples * sizeof(int16_t) + sizeof(uint64_t);
    if (fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) != size) return nullptr;
    // The whole file is checked once, a piece at a time, so what is read later needs no check.
    uint64_t sum = fnv1a(&h, sizeof h);
    std::vector<char> piece(64 * 1024);
    for (uint64_t at = sizeof h, end = size - sizeof(uint64_t); at < end;) {
      const size_t want = static_cast<size_t>(std::min<uint64_t>(piece.size(), end - at));
      // pread may return less than asked, so the position moves on by what was really read. An
      // error or an early end refuses the file.
      const ssize_t n = pread(fd, piece.data(), want, static_cast<off_t>(at));
      if (n <= 0) return nullptr;
      sum = fnv1a(piece.data(), static_cast<size_t>(n), sum);
      at += static_cast<uint64_t>(n);
    }
    uint64_t stored = 0;
    if (pread(fd, &stored, sizeof stored, static_cast<off_t>(size - sizeof stored)) != static_cast<ssize_t>(sizeof stored) ||
        stored != sum)
      return nullptr;
    const ClipReader::Shape shape{static_cast<int>(h.channels), static_cast<int>(h.sampleRate),
                                  static_cast<size_t>(h.samples / h.channels), h.loopable != 0};
    return std::make_unique<ClipReader>(fd, sizeof h, shape);
  }();
  if (!reader) ::close(fd);
  return reader;
}

std::shared_ptr<AudioClipData> ClipCache::load(const std::string& name, const std::string& version) const {
  const std::unique_ptr<ClipReader> reader = open(name, version);
  if (!reader) return nullptr;
  auto clip = std::make_shared<AudioClipData>();
  if (!reader->readAll(*clip)) return nullptr;
  // The file holds the name only as part of its key, so it is filled in from the argument.
  clip->name = name;
  return clip;
}

// Returns an empty string on success, otherwise the reason. The samples go to a temporary file in
// the same folder first, so a reader never finds a half-written clip under the final name.
std::string ClipCache::store(const AudioClipData& clip, const std::string& version) const {
  const std::string path = pathFor(clip.name, version);
  if (path.empty()) return "there is no cache folder";
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) return "the folder " + folder_ + " cannot be made: " + ec.message();

  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.key = keyOf(clip.name, version);
  h.sampleRate = static_cast<uint32_t>(clip.sampleRate);
  h.channels = static_cast<uint32_t>(clip.channels);
  h.loopable = clip.loopable ? 1 : 0;
  h.samples = clip.pcm.size();
  // Header first, then samples, in the order open() adds them up.
  const uint64_t sum = fnv1a(clip.pcm.data(), clip.pcm.size() * sizeof(int16_t), fnv1a(&h, sizeof h));

  // Unique among processes and among the threads of this one.
  static std::atomic<unsigned> serial{0};
  const std::string temporary = path + ".part" + std::to_string(getpid()) + "-" + std::to_string(serial++);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(clip.pcm.data()), static_cast<std::streamsize>(clip.pcm.size() * sizeof(int16_t)));
    out.write(reinterpret_cast<const char*>(&sum), sizeof sum);
    // Closing before the test flushes the buffer, so a full disk is noticed here and not after the
    // rename.
    out.close();
    if (!out) {
      fs::remove(temporary, ec);
      return "the file " + temporary + " cannot be written";
    }
  }
  fs::rename(temporary, path, ec);
  if (ec) {
    const std::string why = "the file " + path + " cannot be put in place: " + ec.message();
    fs::remove(temporary, ec);
    return why;
  }
  // Older versions of this clip, and pieces left by a run that stopped while writing one.
  const std::string stem = fileStem(clip.name) + "-";
  const std::string kept = fs::path(path).filename().string();
  // The clip is already in place, so a folder that cannot be listed or a file that cannot be
  // removed does not turn the result into a failure.
  for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
    const std::string file = e.path().filename().string();
    if (file == kept || !ofThisName(file, stem)) continue;
    // Finished files of one stem all have the same length, so a longer name is a ".part" piece.
    // Older versions skip the age test and go at once.
    if (file.size() > kept.size()) {
      // Only a piece old enough that no writer can still be busy with it.
      std::error_code timeError;
      const auto age = fs::file_time_type::clock::now() - fs::last_write_time(e.path(), timeError);
      if (timeError || age < std::chrono::minutes(10)) continue;
    }
    std::error_code removeError;
    fs::remove(e.path(), removeError);
  }
  return {};
}

}  // namespace rh
