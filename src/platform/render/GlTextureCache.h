#pragma once
// GL copies of images, made on first use and dropped when the image is gone.
// Needs a current GL context for every call.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace rh {

class Bitmap;

class GlTextureCache {
 public:
  GlTextureCache() = default;
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  // Repeating, mip-mapped textures tile and scroll on 3D surfaces; clamped
  // ones are for the interface. Texture v = 0 is the image's bottom row.
  unsigned get(const std::shared_ptr<const Bitmap>& image, bool repeat);
  // A sprite-library picture by name; 0 (and one warning per name) if unknown.
  unsigned byName(const std::string& name, bool repeat);
  // Samples `texture` at its nearest texel, for pictures drawn texel for pixel.
  void setNearest(unsigned texture);
  // A 1 × 1 white texture, for surfaces without one.
  unsigned white();
  // Frees the textures of images nobody holds any more.
  void sweep();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Bitmap> image;
    unsigned id = 0;
  };
  struct Key {
    const Bitmap* image;
    bool repeat;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return std::hash<const void*>()(k.image) ^ (k.repeat ? 1 : 0); }
  };
  unsigned upload(const Bitmap& image, bool repeat);

  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::unordered_set<std::string> unknown_;
  unsigned white_ = 0;
};

}  // namespace rh
