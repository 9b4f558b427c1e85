#include "platform/assets/PngFile.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/engine/Log.h"

namespace rh {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

void put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint32_t get32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
  put32(out, static_cast<uint32_t>(crc));
}

uint8_t paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// What a PNG filter predicts for a byte from its left (a), upper (b) and
// upper-left (c) neighbours; shared by writing and reading so they agree.
int predict(int type, int a, int b, int c) {
  switch (type) {
    case 1: return a;
    case 2: return b;
    case 3: return (a + b) / 2;
    case 4: return paeth(a, b, c);
    default: return 0;
  }
}

// Filters one row with the given PNG filter type.
void filterRow(int type, const uint8_t* row, const uint8_t* prev, size_t n, int bpp, uint8_t* out) {
  for (size_t i = 0; i < n; ++i) {
    const int a = i >= static_cast<size_t>(bpp) ? row[i - bpp] : 0;
    const int b = prev ? prev[i] : 0;
    const int c = (prev && i >= static_cast<size_t>(bpp)) ? prev[i - bpp] : 0;
    out[i] = static_cast<uint8_t>(row[i] - predict(type, a, b, c));
  }
}

bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

std::vector<uint8_t> encodePng(const Bitmap& image) {
  const int w = image.width(), h = image.height();
  const size_t stride = static_cast<size_t>(w) * 4;
  // Each row takes the filter that makes its bytes smallest in sum, the usual
  // cheap guess at what compresses best.
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * h);
  std::vector<uint8_t> trial(stride), best(stride);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = image.bytes().data() + y * stride;
    const uint8_t* prev = y > 0 ? row - stride : nullptr;
    long bestScore = -1;
    int bestType = 0;
    for (int type = 0; type <= 4; ++type) {
      filterRow(type, row, prev, stride, 4, trial.data());
      long score = 0;
      for (uint8_t v : trial) score += v < 128 ? v : 256 - v;
      if (bestScore < 0 || score < bestScore) {
        bestScore = score;
        bestType = type;
        best.swap(trial);
      }
    }
    raw.push_back(static_cast<uint8_t>(bestType));
    raw.insert(raw.end(), best.begin(), best.end());
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
  packed.resize(packedSize);

  std::vector<uint8_t> out(std::begin(kSignature), std::end(kSignature));
  std::vector<uint8_t> header;
  put32(header, static_cast<uint32_t>(w));
  put32(header, static_cast<uint32_t>(h));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no interlace
  putChunk(out, "IHDR", header);
  putChunk(out, "IDAT", packed);
  putChunk(out, "IEND", {});
  return out;
}

bool writePng(const std::string& path, const Bitmap& image) {
  const std::vector<uint8_t> bytes = encodePng(image);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (f) f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) {
    Log::warning("Could not write the image file " + path);
    return false;
  }
  return true;
}

std::optional<Bitmap> decodePng(const std::vector<uint8_t>& bytes, std::string* error) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    fail(error, "not a PNG file");
    return std::nullopt;
  }
  uint32_t w = 0, h = 0;
  int colourType = -1;
  std::vector<uint8_t> packed;
  bool ended = false;
  size_t pos = 8;
  while (pos + 12 <= bytes.size() && !ended) {
    const uint32_t len = get32(&bytes[pos]);
    if (len > bytes.size() - pos - 12) {
      fail(error, "a chunk runs past the end of the file");
      return std::nullopt;
    }
    const uint8_t* type = &bytes[pos + 4];
    const uint8_t* data = type + 4;
    const uLong crc = crc32(0L, type, len + 4);
    if (crc != get32(data + len)) {
      fail(error, "a chunk's checksum is wrong (the file is damaged)");
      return std::nullopt;
    }
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (len < 13) {
        fail(error, "the header chunk is too short");
        return std::nullopt;
      }
      w = get32(data);
      h = get32(data + 4);
      const int depth = data[8];
      colourType = data[9];
      if (depth != 8 || data[12] != 0 || (colourType != 0 && colourType != 2 && colourType != 4 && colourType != 6)) {
        fail(error, "only 8-bit, non-interlaced grey, RGB and RGBA images are supported");
        return std::nullopt;
      }
      if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        fail(error, "the image size is out of range");
        return std::nullopt;
      }
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      packed.insert(packed.end(), data, data + len);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
    }
    pos += 12 + len;
  }
  if (colourType < 0 || packed.empty()) {
    fail(error, "the file has no header or no image data");
    return std::nullopt;
  }
  const int channels = colourType == 0 ? 1 : colourType == 2 ? 3 : colourType == 4 ? 2 : 4;
  const size_t stride = static_cast<size_t>(w) * channels;
  std::vector<uint8_t> raw((stride + 1) * h);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size()) {
    fail(error, "the image data is damaged or has the wrong size");
    return std::nullopt;
  }
  std::vector<uint8_t> rows(stride * h);
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t type = raw[y * (stride + 1)];
    const uint8_t* in = &raw[y * (stride + 1) + 1];
    uint8_t* row = &rows[y * stride];
    const uint8_t* prev = y > 0 ? row - stride : nullptr;
    if (type > 4) {
      fail(error, "a row has an unknown filter type");
      return std::nullopt;
    }
    for (size_t i = 0; i < stride; ++i) {
      const int a = i >= static_cast<size_t>(channels) ? row[i - channels] : 0;
      const int b = prev ? prev[i] : 0;
      const int c = (prev && i >= static_cast<size_t>(channels)) ? prev[i - channels] : 0;
      row[i] = static_cast<uint8_t>(in[i] + predict(type, a, b, c));
    }
  }
  Bitmap image(static_cast<int>(w), static_cast<int>(h));
  uint8_t* out = image.bytes().data();
  for (size_t p = 0; p < static_cast<size_t>(w) * h; ++p) {
    const uint8_t* s = &rows[p * channels];
    switch (channels) {
      case 1: out[4 * p] = out[4 * p + 1] = out[4 * p + 2] = s[0]; out[4 * p + 3] = 255; break;
      case 2: out[4 * p] = out[4 * p + 1] = out[4 * p + 2] = s[0]; out[4 * p + 3] = s[1]; break;
      case 3: std::memcpy(out + 4 * p, s, 3); out[4 * p + 3] = 255; break;
      default: std::memcpy(out + 4 * p, s, 4); break;
    }
  }
  return image;
}

std::optional<Bitmap> readPng(const std::string& path, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    fail(error, "cannot open " + path);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::optional<Bitmap> image = decodePng(bytes, error);
  if (!image && error) *error = path + ": " + *error;
  return image;
}

}  // namespace rh
