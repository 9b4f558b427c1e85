/*
 * Turns images into GL textures and hands back their ids, keeping one per image and wrap mode.
 * byName looks a picture up in the sprite registry and passes it to get, which uploads on a miss
 * and otherwise returns the stored id. Entries hold weak pointers, so the cache keeps no image
 * alive; sweep deletes the textures whose images have gone. An id of 0 means there is no texture
 * to draw with.
 */
#include "platform/render/GlTextureCache.h"

#include <epoxy/gl.h>

#include <cstring>
#include <vector>

#include "platform/assets/AssetRegistry.h"
#include "platform/assets/Bitmap.h"
#include "platform/engine/Log.h"

namespace rh {

GlTextureCache::~GlTextureCache() {
  for (auto& [key, e] : entries_) glDeleteTextures(1, &e.id);
  if (white_) glDeleteTextures(1, &white_);
}

unsigned GlTextureCache::upload(const Bitmap& image, bool repeat) {
  const int w = image.width(), h = image.height();
  // Images keep their top row first; GL wants the bottom row first.
  std::vector<uint8_t> flipped(image.bytes().size());
  // Rows are packed at four bytes a pixel, so bytes() must hold at least w * h * 4. With h = 3,
  // row 0 lands in row 2 and row 1 stays put.
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(flipped.data() + static_cast<size_t>(h - 1 - y) * row, image.bytes().data() + static_cast<size_t>(y) * row,
                row);
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (repeat) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    // No mipmaps are made here, and GL's default minifying filter wants them: left at that, the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return id;
}

unsigned GlTextureCache::get(const std::shared_ptr<const Bitmap>& image, bool repeat) {
  if (!image || image->empty()) return 0;
  const Key key{image.get(), repeat};
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    // Same address, different picture: the old one was freed and this is new.
    if (it->second.image.lock() == image) return it->second.id;
    glDeleteTextures(1, &it->second.id);
    entries_.erase(it);
  }
  const unsigned id = upload(*image, repeat);
  entries_[key] = {image, id};
  return id;
}

unsigned GlTextureCache::byName(const std::string& name, bool repeat) {
  if (name.empty() || unknown_.count(name)) return 0;
  if (!SpriteRegistry::shared().has(name)) {
    // Remembered for good: later calls return 0 before asking the registry, which keeps the
    // warning to one per name.
    unknown_.insert(name);
    Log::warning("no texture named '" + name + "'; the surface is drawn without it");
    return 0;
  }
  return get(SpriteRegistry::shared().get(name), repeat);
}

void GlTextureCache::setNearest(unsigned texture) {
  // Filters belong to the texture object, so everyone drawing with this id gets them.
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

unsigned GlTextureCache::white() {
  if (!white_) {
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

void GlTextureCache::sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.image.expired()) {
      glDeleteTextures(1, &it->second.id);
      // An erased iterator can't be advanced, so the loop goes on from the one erase returns.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace rh
